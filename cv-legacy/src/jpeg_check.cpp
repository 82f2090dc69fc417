// Whether a JPEG stream holds all the picture its headers declare. libjpeg
// decodes a stream whose scan data is cut short or missing: it warns
// ("Premature end of JPEG file", "Corrupt JPEG data: premature end of data
// segment") on standard error and fills the rest with grey, and OpenCV takes
// that as a picture. So the stream is decoded here first, by the same
// libjpeg, with every message kept to ourselves and any warning taken as a
// damaged file.
#include "internal.hpp"

#if KESTREL_HAVE_LIBJPEG

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

namespace kestrel::cvlegacy {

namespace {

struct Verdict
{
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf escape;
};

[[noreturn]] void stop(j_common_ptr info) { std::longjmp(reinterpret_cast<Verdict*>(info->err)->escape, 1); }

// Level -1 is a warning (the data is damaged); higher levels are traces.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        stop(info);
}

void quiet(j_common_ptr) {}

} // namespace

bool jpegDecodesCleanly(const std::vector<unsigned char>& bytes)
{
    // Nothing with a destructor lives here across the jumps: the row comes
    // from libjpeg's own pool, which jpeg_destroy_decompress frees.
    jpeg_decompress_struct info{};
    Verdict verdict;
    info.err = jpeg_std_error(&verdict.manager);
    verdict.manager.error_exit = stop;
    verdict.manager.emit_message = onMessage;
    verdict.manager.output_message = quiet;
    if (setjmp(verdict.escape)) {
        jpeg_destroy_decompress(&info); // also after a failed creation
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Every bit of the scan data is still decoded at an eighth of the size,
    // and the rows are a few hundred bytes however large the picture.
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, row, 1);
    jpeg_finish_decompress(&info); // the scans that remain, up to the end marker
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace kestrel::cvlegacy

#else

namespace kestrel::cvlegacy {

// Built without libjpeg: only the marker structure is checked
// (jpegStreamComplete).
bool jpegDecodesCleanly(const std::vector<unsigned char>&) { return true; }

} // namespace kestrel::cvlegacy

#endif
