// What cvLoad reads beyond the style OpenCV writes, and where it stops: the
// work a cascade may make (its nodes, in a stage and in all), gzip'd files
// and their bombs, and the quotes and comments of the text forms. Refusals
// for a bound say which (cvLoadRefusal).
#include "kestrel-testing/CascadeFixtures.h"
#include "test_support.hpp"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/objdetect.hpp>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <tuple>

using namespace kestrel::testing;
namespace fx = kestrel::testing::cascades;

namespace {

constexpr fx::Syntax kSyntaxes[] = {fx::Syntax::xml, fx::Syntax::yaml, fx::Syntax::json};

// cvLoad's verdict on a file: "loaded", or the refusal ("" for a fault).
std::string verdictOn(const std::string& path)
{
    CascadePtr cascade(path);
    return cascade ? "loaded" : cvLoadRefusal();
}

// The text as gzip writes it (one member), at the strongest compression.
std::string gzipped(const std::string& text)
{
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    return out;
}

using Box = std::tuple<int, int, int, int>; // y, x, width, height: the order cvHaarDetectObjects sorts by

std::vector<Box> oursWith(const std::string& path, const cv::Mat& grey)
{
    CascadePtr cascade(path);
    if (!cascade)
        return {};
    IplImage picture = cvIplImage(grey);
    StoragePtr storage;
    std::vector<Box> all;
    for (const CvRect& r : rectsOf(cvHaarDetectObjects(&picture, cascade.get(), storage.get(), 1.1, 3)))
        all.emplace_back(r.y, r.x, r.width, r.height);
    return all;
}

// OpenCV reading the file by its name (a ".gz" one through zlib).
std::vector<Box> openCvWith(const std::string& path, const cv::Mat& grey)
{
    cv::CascadeClassifier classifier(path);
    std::vector<cv::Rect> found;
    if (!classifier.empty())
        classifier.detectMultiScale(grey, found, 1.1, 3);
    std::vector<Box> all;
    for (const cv::Rect& r : found)
        all.emplace_back(r.y, r.x, r.width, r.height);
    std::sort(all.begin(), all.end());
    return all;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::logic_error("no \"" + from + "\" in the cascade");
    return text.replace(at, from.size(), to);
}

// Every kind of weak classifier and syntax: a stage of as many nodes as the
// bound allows loads, one more node is refused and says why.
TEST(HaarWork, AStageAtTheBoundLoadsAndOneNodeMoreIsRefusedWithTheReason)
{
    const std::string reason = "one of its stages has more than 4096 nodes, the most Kestrel searches with: a window "
                               "may have to pass through every one";
    const struct
    {
        const char* name;
        fx::Weight weight;
    } kWeights[] = {{"stumps", fx::Weight::stumps},
                    {"tilted", fx::Weight::tiltedStumps},
                    {"lbp", fx::Weight::lbpStumps},
                    {"chain", fx::Weight::chain}};
    for (const auto& weight : kWeights) {
        for (const fx::Syntax syntax : kSyntaxes) {
            const std::string name = std::string(weight.name) + fx::extensionOf(syntax);
            SCOPED_TRACE(name);
            EXPECT_EQ(
                verdictOn(written("at-" + name, fx::newerFormat(fx::heavyCascade(weight.weight, 1, 4096), syntax))),
                "loaded");
            EXPECT_EQ(
                verdictOn(written("over-" + name, fx::newerFormat(fx::heavyCascade(weight.weight, 1, 4097), syntax))),
                reason);
        }
    }
    EXPECT_EQ(verdictOn(written("over-old.xml", fx::oldFormat(fx::heavyCascade(fx::Weight::stumps, 1, 4097)))), reason);
}

TEST(HaarWork, ACascadeAtTheBoundOfAllItsNodesLoadsAndOneBeyondIsRefusedWithTheReason)
{
    EXPECT_EQ(verdictOn(written("all-at.xml", fx::newerFormat(fx::heavyCascade(fx::Weight::stumps, 4, 4096)))),
              "loaded");
    EXPECT_EQ(verdictOn(written("all-over.yml",
                                fx::newerFormat(fx::heavyCascade(fx::Weight::chain, 5, 3300), fx::Syntax::yaml))),
              "its stages have more than 16384 nodes, the most Kestrel searches with: a window may have to pass "
              "through every one");
    // Debian's largest cascade lies within both bounds.
    EXPECT_EQ(verdictOn(kCascadeDir + "haarcascade_frontalface_alt_tree.xml"), "loaded");
}

// Debian's frontal-face cascade with its stages repeated, as OpenCV reads
// it: five times over (14,565 nodes, 3.3 MB) it loads and finds what OpenCV
// finds; six times over, the bound of nodes refuses it, and says so.
TEST(HaarWork, ACascadeOfRepeatedStagesLoadsWithinTheBoundOfNodes)
{
    const std::string text = readFile(kFaceCascade);
    const std::size_t open = text.find("<stages>") + 8, close = text.find("</stages>");
    ASSERT_LT(open, close);
    const std::string stages = text.substr(open, close - open);
    const auto repeated = [&](int times) {
        std::string more = text;
        for (int copy = 1; copy < times; ++copy)
            more.insert(close, stages);
        return replaced(more, "<stageNum>25</stageNum>", "<stageNum>" + std::to_string(25 * times) + "</stageNum>");
    };
    const std::string five = written("five-times.xml", repeated(5));
    const cv::Mat grey = cv::imread(kGraceHopper, cv::IMREAD_GRAYSCALE);
    const std::vector<Box> theirs = openCvWith(five, grey);
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(oursWith(five, grey), theirs);
    EXPECT_EQ(verdictOn(written("six-times.xml", repeated(6))),
              "its stages have more than 16384 nodes, the most Kestrel searches with: a window may have to pass "
              "through every one");
}

// The work a window is made to do is real: a search with a cascade within
// the bounds comes back, having found nothing.
TEST(HaarWork, ASearchWithTheHeaviestStageAllowedComesBackEmpty)
{
    CascadePtr cascade(written("heavy.xml", fx::newerFormat(fx::heavyCascade(fx::Weight::stumps, 1, 4096))));
    ASSERT_TRUE(cascade);
    const cv::Mat grey = cv::imread(kGraceHopper, cv::IMREAD_GRAYSCALE);
    IplImage picture = cvIplImage(grey);
    StoragePtr storage;
    CvSeq* found = cvHaarDetectObjects(&picture, cascade.get(), storage.get(), 1.1, 3, 0, cvSize(40, 40));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->total, 0);
}

TEST(HaarGzip, AGzippedDebianCascadeFindsWhatOpenCvFindsWithIt)
{
    const cv::Mat grey = cv::imread(kGraceHopper, cv::IMREAD_GRAYSCALE);
    const std::string text = readFile(kFaceCascade);
    const std::string path = written("frontalface.xml.gz", gzipped(text));
    const std::vector<Box> theirs = openCvWith(path, grey);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(oursWith(path, grey), theirs);
    // Two members, as gzip concatenates them, read as one text.
    const std::size_t half = text.size() / 2;
    const std::string twoMembers =
        written("two-members.xml.gz", gzipped(text.substr(0, half)) + gzipped(text.substr(half)));
    EXPECT_EQ(oursWith(twoMembers, grey), theirs);
}

TEST(HaarGzip, BombsAndDamagedDataAreRefusedWithTheReason)
{
    const std::string sound = fx::newerFormat(fx::soundCascade());
    const std::size_t afterHeader = sound.find('\n') + 1;
    const auto padded = [&](const std::string& filler) {
        return sound.substr(0, afterHeader) + "<!-- " + filler + " -->\n" + sound.substr(afterHeader);
    };
    // Letters drawn at random compress about 1.3 to 1: beyond the size, not the ratio.
    std::mt19937 random(19);
    std::string letters(9u << 20, 'a');
    for (char& c : letters)
        c = static_cast<char>('a' + random() % 26);
    const struct
    {
        const char* what;
        std::string bytes;
        std::string verdict;
    } kCases[] = {
        {"sound", gzipped(sound), "loaded"},
        {"within the ratio", gzipped(padded(letters.substr(0, 1u << 20))), "loaded"},
        {"9 MiB of text", gzipped(padded(letters)), "its text would be larger than 8 MiB, the most Kestrel reads"},
        {"1 MiB of spaces", gzipped(padded(std::string(1u << 20, ' '))),
         "it expands more than 128 times, far more than a cascade's text compresses"},
        {"cut short", gzipped(sound).substr(0, 200), ""},
        {"gzip'd twice", gzipped(gzipped(sound)), ""},
    };
    for (const auto& one : kCases) {
        SCOPED_TRACE(one.what);
        EXPECT_EQ(verdictOn(written("bomb.xml.gz", one.bytes)), one.verdict);
    }
}

TEST(HaarFileSize, AFileOverTheBoundIsRefusedWithTheReason)
{
    const std::string huge = written("huge-sparse.xml", fx::newerFormat(fx::soundCascade()));
    std::filesystem::resize_file(huge, (8u << 20) + 1);
    EXPECT_EQ(verdictOn(huge), "the file is larger than 8 MiB, the most Kestrel reads");
}

// Quoted strings and comments, which OpenCV reads, are read; what would let
// the text's structure be misjudged stays refused. Each text read finds
// what OpenCV finds with it.
TEST(HaarText, QuotedStringsAndCommentsAreReadAsOpenCvReadsThem)
{
    const std::string xml = fx::newerFormat(fx::soundCascade(), fx::Syntax::xml);
    const std::string yaml = fx::newerFormat(fx::soundCascade(), fx::Syntax::yaml);
    const struct
    {
        const char* what;
        std::string text;
        const char* extension;
        bool loads;
    } kCases[] = {
        {"xml: quoted text", replaced(xml, "<stageType>BOOST", "<stageType>\"BOOST\""), ".xml", true},
        {"xml: quoted text holding '<'", replaced(xml, "<stageType>BOOST", "<stageType>\"BO<OST\""), ".xml", false},
        {"xml: a quote that does not end on its line", replaced(xml, "<stageType>BOOST", "<stageType>\"BOOST\n"),
         ".xml", false},
        {"yaml: comment lines",
         replaced(yaml, "stageType:", "# made by the tests\n # [[[[ indented less\n   stageType:"), ".yml", true},
        // After a plain string, the parser reads "# ..." as part of it; in a
        // flow sequence that string would end at a ',' and a '[' after it
        // open a level.
        {"yaml: a comment after a value", replaced(yaml, "stageType: BOOST", "extra: [ a #, [[\n   stageType: BOOST"),
         ".yml", false},
        {"yaml: quoted strings", replaced(replaced(yaml, "BOOST", "\"BOOST\""), "HAAR", "'HAAR'"), ".yml", true},
        {"yaml: a '#' inside a word", replaced(yaml, "BOOST", "BO#OST"), ".yml", false},
        {"yaml: a backslash in a quoted string", replaced(yaml, "BOOST", "\"BO\\\"OST\""), ".yml", false},
        {"yaml: a quote that does not end on its line", replaced(yaml, "BOOST", "\"BOOST"), ".yml", false},
    };
    const cv::Mat grey = cv::imread(kGraceHopper, cv::IMREAD_GRAYSCALE);
    for (const auto& one : kCases) {
        SCOPED_TRACE(one.what);
        const std::string path = written(std::string("text") + one.extension, one.text);
        EXPECT_EQ(verdictOn(path) == "loaded", one.loads);
        if (one.loads) {
            const std::vector<Box> theirs = openCvWith(path, grey);
            EXPECT_FALSE(theirs.empty());
            EXPECT_EQ(oursWith(path, grey), theirs);
        }
    }
}

} // namespace
