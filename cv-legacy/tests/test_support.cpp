/*
 * Provides shared test helpers: a temporary directory, whole-file reading and writing, a generated
 * video, ELF inspection and copying of rectangle sequences. tempDir() creates the directory on
 * first use, and a gtest environment removes it when the run ends. The ELF helpers load a library
 * through readFile() into an ElfFile, then walk its section headers to find the table they need.
 */
#include "test_support.hpp"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <dlfcn.h>
#include <elf.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace cvltest {

namespace {

std::string& tempDirStorage()
{
    // A local static is built on first use, so it does not depend on initialisation order between
    // source files.
    static std::string dir;
    return dir;
}

class TempDirCleanup : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // Empty means that no directory was created, so there is nothing to remove.
        if (!tempDirStorage().empty()) {
            std::error_code ec;
            // The error_code overload reports failure without throwing, so leftover files do not
            // fail the run.
            fs::remove_all(tempDirStorage(), ec);
            tempDirStorage().clear();
        }
    }
};

// Registered during static initialisation, before the tests run; gtest takes ownership of the
// object.
[[maybe_unused]] ::testing::Environment* const kCleanup = ::testing::AddGlobalTestEnvironment(new TempDirCleanup);

} // namespace

const std::string& tempDir()
{
    std::string& dir = tempDirStorage();
    if (dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "cvlegacy-tests-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
        // buffer.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data()))
            throw std::runtime_error("mkdtemp failed");
        dir = buf.data();
    }
    return dir;
}

std::string tempPath(const std::string& name) { return tempDir() + "/" + name; }

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened yields an empty string, which ElfFile then rejects as too short.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each frame its own colour: frame 0 is (60, 190, 90) and frame 3 is (96, 160, 117), as 87 %
// 60 = 27.
cv::Scalar frameColour(int i)
{
    // Mid-range values: MJPEG's 4:2:0 chroma keeps them within a few levels.
    return cv::Scalar(60 + 12 * i, 190 - 10 * i, 90 + (29 * i) % 60);
}

bool writeTestVideo(const std::string& path, int frames, int width, int height)
{
    // OpenCV's own MJPG AVI writer: no dependency on an external backend.
    cv::VideoWriter writer(path, cv::CAP_OPENCV_MJPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10.0,
                           cv::Size(width, height), true);
    if (!writer.isOpened())
        return false;
    for (int i = 0; i < frames; ++i) {
        cv::Mat frame(height, width, CV_8UC3, frameColour(i));
        // The white square moves 4 pixels per frame.
        cv::rectangle(frame, cv::Rect(4 * i, 4, 8, 8), cv::Scalar::all(255), cv::FILLED);
        writer.write(frame);
    }
    // Closing the writer completes the file, so this comes before the size check.
    writer.release();
    return fs::exists(path) && fs::file_size(path) > 0;
}

namespace {

// A whole 32-bit ELF file in memory, with its header and section headers.
struct ElfFile
{
    std::string data;
    Elf32_Ehdr header;

    explicit ElfFile(const std::string& path) : data(readFile(path))
    {
        // The size is tested first, which keeps the reads of the magic, class and header inside
        // the data.
        if (data.size() < sizeof(Elf32_Ehdr) || std::memcmp(data.data(), ELFMAG, SELFMAG) != 0
            || data[EI_CLASS] != ELFCLASS32)
            throw std::runtime_error("not a 32-bit ELF file: " + path);
        std::memcpy(&header, data.data(), sizeof header);
    }

    // i must be below e_shnum. With a table at 1000 and 40-byte entries, section 3 starts at 1120.
    Elf32_Shdr section(size_t i) const
    {
        Elf32_Shdr sh;
        std::memcpy(&sh, data.data() + header.e_shoff + i * header.e_shentsize, sizeof sh);
        return sh;
    }
};

} // namespace

std::vector<std::string> neededLibraries(const std::string& elfPath, bool* symbolic)
{
    if (symbolic)
        *symbolic = false;
    const ElfFile elf(elfPath);
    const std::string& data = elf.data;
    std::vector<std::string> needed;
    for (size_t i = 0; i < elf.header.e_shnum; ++i) {
        const Elf32_Shdr dyn = elf.section(i);
        if (dyn.sh_type != SHT_DYNAMIC)
            continue;
        // sh_link names the string table into which this section's name offsets point.
        const Elf32_Shdr str = elf.section(dyn.sh_link);
        for (size_t off = dyn.sh_offset; off + sizeof(Elf32_Dyn) <= dyn.sh_offset + dyn.sh_size;
             off += sizeof(Elf32_Dyn)) {
            Elf32_Dyn d;
            std::memcpy(&d, data.data() + off, sizeof d);
            // The null tag ends the table, even if the section has spare entries after it.
            if (d.d_tag == DT_NULL)
                break;
            if (d.d_tag == DT_NEEDED)
                needed.emplace_back(data.c_str() + str.sh_offset + d.d_un.d_val);
            // Symbolic binding can be recorded as its own tag or as a bit in the flags entry;
            // either counts.
            if (symbolic && (d.d_tag == DT_SYMBOLIC || (d.d_tag == DT_FLAGS && (d.d_un.d_val & DF_SYMBOLIC))))
                *symbolic = true;
        }
    }
    return needed;
}

std::vector<std::string> exportedSymbols(const std::string& elfPath)
{
    const ElfFile elf(elfPath);
    const std::string& data = elf.data;
    std::vector<std::string> names;
    for (size_t i = 0; i < elf.header.e_shnum; ++i) {
        const Elf32_Shdr symtab = elf.section(i);
        if (symtab.sh_type != SHT_DYNSYM)
            continue;
        const Elf32_Shdr str = elf.section(symtab.sh_link);
        for (size_t off = symtab.sh_offset; off + sizeof(Elf32_Sym) <= symtab.sh_offset + symtab.sh_size;
             off += sizeof(Elf32_Sym)) {
            Elf32_Sym sym;
            std::memcpy(&sym, data.data() + off, sizeof sym);
            const int bind = ELF32_ST_BIND(sym.st_info);
            // Undefined entries are imports and local ones are invisible outside, so neither is an
            // export.
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK))
                continue;
            const std::string name = data.c_str() + str.sh_offset + sym.st_name;
            if (!name.empty() && name != "_init" && name != "_fini")
                names.push_back(name);
        }
    }
    return names;
}

std::string objectDefining(const void* addr)
{
    Dl_info info{};
    if (!addr || !dladdr(addr, &info) || !info.dli_fname)
        return "?";
    return fs::path(info.dli_fname).filename().string();
}

// A null sequence gives an empty vector.
std::vector<CvRect> rectsOf(CvSeq* seq)
{
    std::vector<CvRect> out;
    for (int i = 0; seq && i < seq->total; ++i)
        out.push_back(*reinterpret_cast<CvRect*>(cvGetSeqElem(seq, i)));
    return out;
}

} // namespace cvltest
