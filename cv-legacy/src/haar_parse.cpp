/*
 * Builds a detector from a file's bytes in stages, each of which can end the attempt with null.
 * Compressed bytes are expanded and sent through parseCascade once more as text; an old-format
 * node is rewritten and parsed a second time. Both formats meet in readChecked, which fills the
 * detector.
 */
#include "haar_parse.hpp"

#include "haar_gzip.hpp"
#include "haar_old_format.hpp"
#include "haar_structure.hpp"
#include "haar_text.hpp"

#include <string>

namespace kestrel::cvlegacy {
namespace {

constexpr int kReadFromMemory = cv::FileStorage::READ | cv::FileStorage::MEMORY;

// Takes over impl and frees it on failure. The structure check has to come before classifier.read,
// and its negative count means refused.
std::unique_ptr<CvHidHaarClassifierCascade>
readChecked(const cv::FileNode& cascade, std::unique_ptr<CvHidHaarClassifierCascade> impl, std::string& refusal)
{
    impl->stages = checkedStageCount(cascade, refusal);
    if (impl->stages < 0 || !impl->classifier.read(cascade) || impl->classifier.empty())
        return nullptr;
    return impl;
}

} // namespace

std::unique_ptr<CvHidHaarClassifierCascade> parseCascade(const std::vector<unsigned char>& bytes, const char* name,
                                                         std::string& refusal)
{
    if (isGzip(bytes)) {
        std::vector<unsigned char> text;
        // Text that is itself gzip data is turned down, so the recursion goes one level deep at
        // most.
        return gunzipCascade(bytes, text, refusal) && !isGzip(text) ? parseCascade(text, name, refusal) : nullptr;
    }
    if (!cascadeTextParsable(bytes))
        return nullptr;
    // Nodes refer to data held by their storage, so it has to outlive every use of node below.
    cv::FileStorage storage(std::string(bytes.begin(), bytes.end()), kReadFromMemory);
    if (!storage.isOpened())
        return nullptr;
    const cv::FileNode node = name ? storage[name] : storage.getFirstTopLevelNode();
    if (node.empty() || !node.isMap())
        return nullptr;
    auto impl = std::make_unique<CvHidHaarClassifierCascade>();
    // Taken from the node as found in the file, because a converted cascade's top node is always
    // called "cascade".
    impl->name = node.name();
    // For a compressed file this runs in the inner call, so it counts the expanded text, from
    // which searchersFor estimates a classifier's memory.
    impl->textBytes = bytes.size();
    if (!isOldFormatCascade(node))
        return readChecked(node, std::move(impl), refusal);

    std::string converted;
    if (!convertOldFormatCascade(node, converted))
        return nullptr;
    cv::FileStorage newer(converted, kReadFromMemory);
    return readChecked(newer.getFirstTopLevelNode(), std::move(impl), refusal);
}

} // namespace kestrel::cvlegacy
