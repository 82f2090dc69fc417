/*
 * Fills a folder with good, damaged and unusual input files and pairs their paths, along with
 * texts that are no paths, with readable labels. make writes the files and derives the damaged
 * ones from good bytes, makePipe adds named pipes beside them, and texts and usefulTexts build the
 * labelled strings. The methods share no stored state: they agree through the folder argument and
 * the file names, so a name changed in one must change in the others. The strings are built
 * without looking for the files, so make and makePipe have to run first on the same folder.
 */
#include "InputFiles.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <stdexcept>

#include "Traps.h"
#include "kestrel-testing/HostileFiles.h"
#include "kestrel-testing/PluginTests.h"

namespace kestrel::reliability {
namespace fs = std::filesystem;
namespace {

const char kLbpCascade[] = "/usr/share/opencv4/lbpcascades/lbpcascade_frontalface.xml";
// The order matters: texts picks the PNG and the Radiance picture from saveOverTargets by their
// positions 0 and 4.
const char* const kSaveFormats[] = {".png", ".jpg", ".bmp", ".tif", ".hdr", ".ppm", ".pam", ".ras", ".pfm", ".webp"};

std::string in(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

// Stream buffer iterators keep whitespace and zero bytes, which formatted reading would drop or
// stop at. An empty file gives an empty string, not an error.
std::string readAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  if (!file) throw std::runtime_error("cannot write " + path);
}

void writePicture(const std::string& path, const cv::Mat& picture) {
  if (!cv::imwrite(path, picture)) throw std::runtime_error("cannot write " + path);
}

// Bytes from a third of the way in overwritten with a pattern: the headers
// stay readable, the data behind them is garbage.
std::string garbled(std::string bytes) {
  // The pattern depends only on the position, so the damage is the same in each run. Of 900 bytes,
  // 300 to 449 are replaced, the first by (300 * 73) & 0x7F = 12. The mask keeps the new bytes
  // below 0x80, so none of them is the 0xFF that begins a JPEG marker.
  for (size_t i = bytes.size() / 3; i < bytes.size() / 2; ++i) bytes[i] = char((i * 73) & 0x7F);
  return bytes;
}

// Rounds down, so a text of one byte becomes empty.
std::string firstHalf(const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }

std::string jpegOf(const cv::Mat& picture) {
  std::vector<unsigned char> bytes;
  if (!cv::imencode(".jpg", picture, bytes)) throw std::runtime_error("cannot encode a JPEG");
  return std::string(bytes.begin(), bytes.end());
}

// Motion JPEG at 10 frames a second, 64 pixels wide and 48 high.
void writeVideo(const std::string& path, int frames) {
  cv::VideoWriter writer(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10, cv::Size(64, 48));
  if (!writer.isOpened()) throw std::runtime_error("cannot write " + path);
  // Each frame is one grey, 30 brighter than the last: six frames run from 0 to 150. From the
  // tenth frame on the value would stay at 255.
  for (int i = 0; i < frames; ++i) writer.write(cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(30 * i)));
}

}  // namespace

// The folder must exist and must not hold these files yet, because copy_file throws when its
// target is there. The order of the steps counts as well: the photo, the grey picture and the
// video are written before the files that are copied or cut from them.
void InputFiles::make(const std::string& folder) {
  const std::string photoBytes = readAll(testing::kPhoto);
  writeAll(photo(folder), photoBytes);
  writeAll(in(folder, "truncated.jpg"), firstHalf(photoBytes));
  writeAll(in(folder, "corrupt.jpg"), garbled(photoBytes));

  const cv::Mat colour = cv::imread(testing::kPhoto, cv::IMREAD_COLOR);
  // Written just to get the photo's bytes in PNG form; it is removed once the damaged copies
  // exist.
  writePicture(in(folder, "photo.png"), colour);
  const std::string pngBytes = readAll(in(folder, "photo.png"));
  writeAll(in(folder, "truncated.png"), firstHalf(pngBytes));
  writeAll(in(folder, "corrupt.png"), garbled(pngBytes));
  fs::remove(in(folder, "photo.png"));

  // Mat takes rows before columns, so this picture is 40 wide and 30 high.
  writePicture(greyPicture(folder), cv::Mat(30, 40, CV_8UC1, cv::Scalar(90)));
  // The channel values exceed 255, so they do not fit an 8-bit picture without being scaled or
  // clipped.
  writePicture(deepPicture(folder), cv::Mat(30, 40, CV_16UC3, cv::Scalar(1000, 20000, 60000)));
  writePicture(in(folder, "alpha.png"), cv::Mat(30, 40, CV_8UC4, cv::Scalar(10, 20, 30, 128)));
  // Names that are not plain ASCII: UTF-8, and a byte that is no UTF-8.
  fs::copy_file(greyPicture(folder), in(folder,
                                        "Gr\xC3\xBC\xC3\x9F"
                                        "e-\xE6\x97\xA5.png"));
  fs::copy_file(greyPicture(folder), in(folder, "caf\xE9.png"));
  // Still an ordinary readable copy at this point; makeUnreadable is what takes the permission
  // bits from a path.
  fs::copy_file(greyPicture(folder), unreadable(folder));

  writeAll(in(folder, "text.png"), "not a picture, only text\n");
  writeAll(in(folder, "text.txt"), "plain text\n");
  writeAll(in(folder, "empty.png"), "");

  writeVideo(video(folder), 6);
  const std::string videoBytes = readAll(video(folder));
  // Cuts at two fifths: of 10000 bytes the first 4000 remain, so the container's start is there
  // and its end is missing.
  writeAll(in(folder, "truncated.avi"), videoBytes.substr(0, videoBytes.size() * 2 / 5));
  writeAll(in(folder, "text.avi"), "not a video\n");

  const std::string cascadeBytes = readAll(testing::frontalFaceCascade());
  writeAll(in(folder, "cascade.xml"), cascadeBytes);
  writeAll(in(folder, "lbp-cascade.xml"), readAll(kLbpCascade));
  writeAll(in(folder, "truncated-cascade.xml"), firstHalf(cascadeBytes));
  writeAll(in(folder, "corrupt-cascade.xml"), garbled(cascadeBytes));
  writeAll(in(folder, "empty.xml"), "");
  // Well-formed OpenCV storage, so the XML parses and just the cascade node is absent.
  writeAll(in(folder, "not-a-cascade.xml"),
           "<?xml version=\"1.0\"?>\n<opencv_storage>\n<numbers>1 2 3</numbers>\n</opencv_storage>\n");
  // Goes one step further than the file before: the cascade node, its types and its window size
  // are there, but both stages are empty.
  writeAll(in(folder, "stages-of-nothing.xml"),
           "<?xml version=\"1.0\"?>\n<opencv_storage>\n<cascade>\n<stageType>BOOST</stageType>\n"
           "<featureType>HAAR</featureType>\n<height>24</height>\n<width>24</width>\n"
           "<stages>\n<_></_>\n<_></_>\n</stages>\n</cascade>\n</opencv_storage>\n");

  fs::create_directory(in(folder, "folder"));

  // Pictures whose headers promise more than they hold, and a phone photo.
  const std::string noiseJpeg = jpegOf(cv::Mat(240, 320, CV_8UC3, cv::Scalar(40, 120, 200)));
  // The source picture is one flat colour, so the JPEG is small; what matters here is how its
  // header and data are altered.
  writeAll(in(folder, "no-scan-data.jpg"), testing::jpegWithoutScanData(noiseJpeg));
  writeAll(in(folder, "huge.jpg"), testing::jpegDeclaring(noiseJpeg, 16000, 16000));
  // The sides differ, 40 by 20, so a quarter turn shows in the size of the loaded picture.
  writeAll(in(folder, "phone.jpg"), testing::jpegWithOrientation(jpegOf(colour(cv::Rect(0, 0, 40, 20))), 6));
  writeAll(in(folder, "huge.hdr"), testing::radianceDeclaringHugeSize());
  writeAll(in(folder, "huge.pfm"), testing::pfmDeclaringHugeSize());
  writeAll(in(folder, "huge.ras"), testing::sunRasterDeclaringHugeSize());
  // Videos that lead elsewhere: standard input, a pipe.
  writeAll(in(folder, "playlist.avi"), testing::concatenationScript("video.avi"));
  // Names a pipe that does not exist until makePipe has run.
  writeAll(in(folder, "stream.avi"), testing::playlistOf("pipe.png"));
  // Gives frames00.png to frames02.png, the names that the pattern frames%02d.png in texts expands
  // to.
  for (int i = 0; i < 3; ++i) fs::copy_file(greyPicture(folder), in(folder, "frames0" + std::to_string(i) + ".png"));
  // What is swapped with a pipe, and what is saved over.
  fs::copy_file(greyPicture(folder), in(folder, "swapped.png"));
  // The three swapped files need the same names here as in swappedPaths.
  fs::copy_file(video(folder), in(folder, "swapped.avi"));
  fs::copy_file(kLbpCascade, in(folder, "swapped.xml"));
  // Has to exist before the pictures are written, since imwrite creates no folders.
  fs::create_directory(saveOverFolder(folder));
  // imwrite chooses the encoder by the extension, so this gives one small valid picture in each of
  // the save formats.
  for (const std::string& target : saveOverTargets(folder)) writePicture(target, colour(cv::Rect(0, 0, 24, 16)));
}

// Kept apart from make, which reads and copies files and would hang on a pipe. pipeseq000.png is
// frame 0 of the pattern pipeseq%03d.png in texts.
void InputFiles::makePipe(const std::string& folder) {
  // Opening a pipe for reading waits for a writer, which never comes.
  std::vector<std::string> pipes = {in(folder, "pipe"), in(folder, "pipe.png"), in(folder, "pipeseq000.png")};
  // These pipes get names of their own, so a regular file and its pipe can lie side by side until
  // they are swapped.
  for (const SwappedPath& swapped : swappedPaths(folder)) pipes.push_back(swapped.pipe);
  for (const std::string& pipe : pipes) {
    // mkfifo fails on an existing path, so a second call on the same folder throws. The mode
    // leaves the pipe to its owner.
    if (mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("cannot make the named pipe " + pipe);
  }
}

// Pairs the path that texts hands out with the pipe meant to take its place. Both carry the same
// extension, so the name gives no hint of the change.
std::vector<InputFiles::SwappedPath> InputFiles::swappedPaths(const std::string& folder) {
  return {{in(folder, "swapped.png"), in(folder, "swapped-pipe.png")},
          {in(folder, "swapped.avi"), in(folder, "swapped-pipe.avi")},
          {in(folder, "swapped.xml"), in(folder, "swapped-pipe.xml")}};
}

std::string InputFiles::saveOverFolder(const std::string& folder) { return in(folder, "save-over"); }

// Keeps the order of kSaveFormats, on which the fixed positions in texts rely.
std::vector<std::string> InputFiles::saveOverTargets(const std::string& folder) {
  std::vector<std::string> targets;
  for (const char* extension : kSaveFormats)
    targets.push_back(in(saveOverFolder(folder), std::string("good") + extension));
  return targets;
}

// Labels pair with the raw text. Some paths lead nowhere on purpose: missing.png and the missing
// folder are never made, and the saved names are targets that make leaves free. The text with
// bytes such as \xE9 is not valid UTF-8, and the format text shows whether an input is ever taken
// for a format string.
std::vector<NamedText> InputFiles::texts(const std::string& folder) {
  std::vector<NamedText> all = {
      {"empty text", ""},
      {"64 KiB text", std::string(64 * 1024, 'A')},
      {"UTF-8 text",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC"},
      {"CP1252 text", "caf\xE9 \x80 \xFF"},
      {"format text", "%s%n%d%%"},
      {"control text", "\t\r\n\x1B"},
      {"missing path", in(folder, "missing.png")},
      {"path in a missing folder", in(folder, "missing-folder/x.png")},
      {"path through a file", in(folder, "text.txt/x.png")},
      {"folder", in(folder, "folder")},
      {"named pipe", in(folder, "pipe")},
      {"unreadable file", unreadable(folder)},
      {"truncated JPEG", in(folder, "truncated.jpg")},
      {"corrupt JPEG", in(folder, "corrupt.jpg")},
      {"truncated PNG", in(folder, "truncated.png")},
      {"corrupt PNG", in(folder, "corrupt.png")},
      {"text file as PNG", in(folder, "text.png")},
      {"text file", in(folder, "text.txt")},
      {"empty PNG", in(folder, "empty.png")},
      {"16-bit PNG", deepPicture(folder)},
      {"4-channel PNG", in(folder, "alpha.png")},
      {"UTF-8 file name", in(folder,
                             "Gr\xC3\xBC\xC3\x9F"
                             "e-\xE6\x97\xA5.png")},
      {"CP1252 file name", in(folder, "caf\xE9.png")},
      {"truncated video", in(folder, "truncated.avi")},
      {"text file as video", in(folder, "text.avi")},
      {"LBP cascade", in(folder, "lbp-cascade.xml")},
      {"truncated cascade", in(folder, "truncated-cascade.xml")},
      {"corrupt cascade", in(folder, "corrupt-cascade.xml")},
      {"empty cascade", in(folder, "empty.xml")},
      {"XML that is no cascade", in(folder, "not-a-cascade.xml")},
      {"cascade of empty stages", in(folder, "stages-of-nothing.xml")},
      {"named pipe as PNG", in(folder, "pipe.png")},
      {"JPEG without scan data", in(folder, "no-scan-data.jpg")},
      {"JPEG declaring 16000 x 16000", in(folder, "huge.jpg")},
      {"JPEG turned by its EXIF block", in(folder, "phone.jpg")},
      {"Radiance header of 10^10 pixels", in(folder, "huge.hdr")},
      {"PFM header of 10^10 pixels", in(folder, "huge.pfm")},
      {"Sun raster header of 10^10 pixels", in(folder, "huge.ras")},
      {"pipe: URL of standard input", "pipe:0"},
      {"file: URL of a named pipe", "file://" + in(folder, "pipe.png")},
      {"file: URL of the video", "file:" + video(folder)},
      {"concat: URL", "concat:" + video(folder) + "|" + video(folder)},
      {"TCP URL of a silent server", "tcp://" + silentServerAddress()},
      {"HTTP URL of a silent server", "http://" + silentServerAddress() + "/video.avi"},
      {"pattern 10^9 digits wide", in(folder, "frame%999999999d.png")},
      {"sequence whose frame 0 is a pipe", in(folder, "pipeseq%03d.png")},
      {"image sequence", in(folder, "frames%02d.png")},
      {"concatenation script as video", in(folder, "playlist.avi")},
      {"playlist as video", in(folder, "stream.avi")},
      {"picture swapped with a pipe", in(folder, "swapped.png")},
      {"video swapped with a pipe", in(folder, "swapped.avi")},
      {"cascade swapped with a pipe", in(folder, "swapped.xml")},
      {"good PNG to save over", saveOverTargets(folder)[0]},
      {"good Radiance picture to save over", saveOverTargets(folder)[4]},
      {"PNG to save", in(folder, "saved.png")},
      {"JPEG to save", in(folder, "saved.jpg")},
      {"unknown extension", in(folder, "saved.unknown")},
      {"no extension", in(folder, "saved")},
  };
  // The good inputs come last. The list returned by usefulTexts is a temporary, so its strings can
  // be moved out instead of copied.
  for (NamedText& useful : usefulTexts(folder)) all.push_back(std::move(useful));
  return all;
}

// Intact files that can also be used without the damaged ones; texts includes them, so they need
// not be listed there again.
std::vector<NamedText> InputFiles::usefulTexts(const std::string& folder) {
  return {
      {"photo", photo(folder)},
      {"grey PNG", greyPicture(folder)},
      {"video", video(folder)},
      {"cascade", in(folder, "cascade.xml")},
  };
}

// These helpers keep each of the shared names in one place, so that make and the text lists cannot
// drift apart.
std::string InputFiles::video(const std::string& folder) { return in(folder, "video.avi"); }
std::string InputFiles::greyPicture(const std::string& folder) { return in(folder, "grey.png"); }
std::string InputFiles::deepPicture(const std::string& folder) { return in(folder, "deep.png"); }
std::string InputFiles::photo(const std::string& folder) { return in(folder, "photo.jpg"); }
std::string InputFiles::unreadable(const std::string& folder) { return in(folder, "unreadable.png"); }

// Returns an empty string on success and otherwise the reason, so the caller must check the
// result; nothing is thrown.
std::string makeUnreadable(const std::string& path) {
  if (chmod(path.c_str(), 0) != 0) return "cannot take the permission bits of " + path;
  // Other users skip this step. Should such a process still be able to read the file, the trial
  // opening below reports it.
  if (geteuid() == 0) {
    // Root reads any file through these two capabilities; without them the
    // permission bits hold for root too.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface passes the sets as two 32-bit words, hence an array. The 0 in the
    // header selects the calling thread, so threads that are already running keep their
    // capabilities.
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // Reads the current sets first, so that writing them back changes nothing but the two bits
    // cleared below.
    if (syscall(SYS_capget, &header, data) != 0) return "cannot read this process's capabilities";
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
      // Picks the word, then the bit: CAP_DAC_READ_SEARCH is 2, so bit 2 of word 0 is cleared.
      // Just the effective set changes; the permitted set stays as it was.
      data[capability / 32].effective &= ~(1u << (capability % 32));
    }
    if (syscall(SYS_capset, &header, data) != 0) return "cannot give up the capabilities that let root read any file";
  }
  // Tries the file itself, since cleared permission bits alone do not prove that this process is
  // refused. Here a successful opening is the failure, and its descriptor is closed before
  // returning.
  const int descriptor = open(path.c_str(), O_RDONLY);
  if (descriptor >= 0) {
    close(descriptor);
    return "the file stays readable to this process";
  }
  return "";
}

}  // namespace kestrel::reliability
