// JPEG pictures decoded by libjpeg here rather than by OpenCV. libjpeg
// decodes a stream whose scan data is cut short or missing: it warns
// ("Corrupt JPEG data: premature end of data segment") on standard error and
// fills the rest with grey, and OpenCV takes that as a picture. Here every
// message stays with us, and a warning makes the file damaged unless it
// says only that the stream ends oddly once every bit of its picture was
// there: stray bytes before a marker (a camera's padding before the end
// marker), or a single-scan stream without its end marker. The settings are
// OpenCV's (BGR or grey straight from libjpeg, its default DCT and
// upsampling), so the pixels are the ones imread gives; four-component
// pictures (CMYK, YCCK), whose conversion is OpenCV's own, are only checked
// here and left to it.
#include "internal.hpp"

#include <opencv2/imgcodecs.hpp>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#include <jerror.h>

namespace kestrel::cvlegacy {

namespace {

struct Verdict
{
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf escape;
    bool multipleScans = false; // known once the header is read
};

[[noreturn]] void stop(j_common_ptr info) { std::longjmp(reinterpret_cast<Verdict*>(info->err)->escape, 1); }

// Level -1 is a warning; higher levels are traces. Stray bytes cost nothing;
// the end of the stream reached early (libjpeg then puts an end marker
// there) lost nothing in a stream of one scan when no data was missing:
// missing data warns on its own that the data segment ended early. In a
// progressive or otherwise multi-scan stream it may be whole scans that are
// missing, which nothing else tells: damaged.
void onMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    const Verdict& verdict = *reinterpret_cast<const Verdict*>(info->err);
    const int code = info->err->msg_code;
    if (code == JWRN_EXTRANEOUS_DATA || (code == JWRN_JPEG_EOF && !verdict.multipleScans))
        return;
    stop(info);
}

void quiet(j_common_ptr) {}

// As imread chooses: three channels when colour is asked for, or any
// colour and the picture has it; one otherwise.
bool wantsColour(int imreadFlags, int components)
{
    if (imreadFlags == cv::IMREAD_UNCHANGED)
        return components > 1;
    return (imreadFlags & cv::IMREAD_COLOR) || ((imreadFlags & cv::IMREAD_ANYCOLOR) && components > 1);
}

// The largest picture OpenCV decodes (its CV_IO_MAX_IMAGE_PIXELS default).
constexpr unsigned long long kMostPixels = 1ull << 30;

} // namespace

JpegOutcome decodeJpeg(const std::vector<unsigned char>& bytes, int imreadFlags, cv::Mat& picture)
{
    constexpr int kReducedSizes =
        cv::IMREAD_REDUCED_GRAYSCALE_2 | cv::IMREAD_REDUCED_GRAYSCALE_4 | cv::IMREAD_REDUCED_GRAYSCALE_8;
    // Nothing with a destructor lives in this frame across the jumps: the
    // picture is the caller's, rows come from libjpeg's own pool, which
    // jpeg_destroy_decompress frees.
    jpeg_decompress_struct info{};
    Verdict verdict;
    info.err = jpeg_std_error(&verdict.manager);
    verdict.manager.error_exit = stop;
    verdict.manager.emit_message = onMessage;
    verdict.manager.output_message = quiet;
    if (setjmp(verdict.escape)) {
        jpeg_destroy_decompress(&info); // also after a failed creation
        return JpegOutcome::Damaged;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    verdict.multipleScans = jpeg_has_multiple_scans(&info);
    const bool mine = info.num_components != 4 && (imreadFlags < 0 || (imreadFlags & kReducedSizes) == 0);
    if (!mine) {
        // Checked at an eighth of the size: every bit of the scan data is
        // still decoded, and the rows are short however large the picture.
        info.scale_num = 1;
        info.scale_denom = 8;
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
    } else if (wantsColour(imreadFlags, info.num_components)) {
        info.out_color_space = JCS_EXT_BGR;
        info.out_color_components = 3;
    } else {
        info.out_color_space = JCS_GRAYSCALE;
        info.out_color_components = 1;
    }
    jpeg_calc_output_dimensions(&info);
    if (static_cast<unsigned long long>(info.output_width) * info.output_height > kMostPixels) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::Damaged;
    }
    if (mine) {
        try {
            picture.create(static_cast<int>(info.output_height), static_cast<int>(info.output_width),
                           CV_8UC(info.out_color_components));
        } catch (...) { // no memory for it
            jpeg_destroy_decompress(&info);
            return JpegOutcome::Damaged;
        }
    }
    jpeg_start_decompress(&info);
    JSAMPARRAY scratch = mine ? nullptr
                              : (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                          info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = mine ? picture.ptr<JSAMPLE>(static_cast<int>(info.output_scanline)) : scratch[0];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info); // the scans that remain, up to the end marker
    jpeg_destroy_decompress(&info);
    if (!mine)
        picture.release();
    return mine ? JpegOutcome::Decoded : JpegOutcome::Whole;
}

} // namespace kestrel::cvlegacy
