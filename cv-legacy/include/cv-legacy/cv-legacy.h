/*
 * Kestrel dependency layer: the classic OpenCV 1.x C API ("Kestrel") on top of
 * OpenCV 4.6.
 *
 * Include this header instead of the individual OpenCV C headers, and link the
 * CMake target `kestrel::opencv` (never the opencv:: modules directly): it puts
 * libcv-legacy.so ahead of the OpenCV libraries, so the definitions
 * below win over the stubs that OpenCV 4.6 still exports under the same names.
 *
 * What comes from OpenCV 4.6 itself (declared by its C headers, included here):
 *   core_c.h     cvCreateImage, cvReleaseImage, cvCloneImage, cvCopy, cvSet,
 *                cvSetImageROI, memory storages and sequences, cvFlip, ...
 *   imgproc_c.h  cvCvtColor, cvRectangle, cvLine, cvPutText, ...
 *   highgui_c.h  cvNamedWindow, cvShowImage, cvWaitKey, ...
 *   videoio_c.h  declarations only: the capture functions are DEFINED by this
 *                library (OpenCV's own are stubs), see below.
 *   imgcodecs/legacy/constants_c.h  CV_LOAD_IMAGE_*, CV_IMWRITE_*.
 *
 * What this library defines (all extern "C", exceptions never escape; a
 * failure gives a null pointer / 0):
 *   images   cvLoadImage, cvSaveImage, cvConvertImage
 *   capture  cvCreateCameraCapture, cvCreateFileCapture,
 *            cvCreateFileCaptureWithPreference, cvQueryFrame, cvGrabFrame,
 *            cvRetrieveFrame, cvGetCaptureProperty, cvSetCaptureProperty,
 *            cvGetCaptureDomain, cvReleaseCapture
 *   haar     cvLoad (Haar cascades only), cvReleaseHaarClassifierCascade,
 *            cvHaarDetectObjects
 *   errors   cvRedirectError, cvError, cvGetErrStatus, cvSetErrStatus, and
 *            cvReportError, which is this library's own
 *
 * The video writer functions of videoio_c.h (cvCreateVideoWriter, ...) are NOT
 * provided: OpenCV's stubs return null.
 *
 * C++ only: OpenCV 4's C headers do not compile as C.
 */
#ifndef KESTREL_CVLEGACY_H
#define KESTREL_CVLEGACY_H

#ifndef __cplusplus
#error "cv-legacy/cv-legacy.h needs C++: the OpenCV 4 C headers only compile as C++"
#endif

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc/imgproc_c.h>
#include <opencv2/highgui/highgui_c.h>
#include <opencv2/videoio/videoio_c.h>
/* opencv2/imgcodecs/imgcodecs_c.h is an #error in 4.6; its constants live here: */
#include <opencv2/imgcodecs/legacy/constants_c.h>

#if defined(_WIN32)
#if defined(KESTREL_CVLEGACY_BUILD)
#define KESTREL_CVLEGACY_EXPORT __declspec(dllexport)
#else
#define KESTREL_CVLEGACY_EXPORT __declspec(dllimport)
#endif
#else
#define KESTREL_CVLEGACY_EXPORT __attribute__((visibility("default")))
#endif
#define KESTREL_CVLEGACY_API extern "C" KESTREL_CVLEGACY_EXPORT

/****************************************************************************************\
*                                   Image files (highgui 1.x)                            *
\****************************************************************************************/

/* cvConvertImage flags (1.x values) */
#ifndef CV_CVTIMG_FLIP
#define CV_CVTIMG_FLIP 1 /* flip vertically */
#endif
#ifndef CV_CVTIMG_SWAP_RB
#define CV_CVTIMG_SWAP_RB 2 /* the source is RGB(A) rather than BGR(A) */
#endif

/* Loads an image file. iscolor as in 1.x (CV_LOAD_IMAGE_*):
 *   -1 UNCHANGED  file's depth and channels (alpha kept)
 *    0 GRAYSCALE  8-bit, 1 channel
 *    1 COLOR      8-bit, 3 channels (BGR)
 *    2 ANYDEPTH   file's depth, 1 channel (|COLOR: 3 channels)
 *    4 ANYCOLOR   8-bit, 1 channel for a grey file, 3 for a colour one
 *    6 ANYDEPTH|ANYCOLOR  file's depth and channel count (grey 1, colour 3)
 * The picture has the size the file stores: a JPEG's EXIF orientation is
 * never applied, as in 1.x (CV_LOAD_IMAGE_IGNORE_ORIENTATION, 128, is
 * accepted and changes nothing).
 * Only a regular file is read, checked on the file opened (a named pipe, a
 * device or a folder is refused at once, also one swapped in for the file
 * while it is opened), and it is decoded from that open file.
 * Returns a new image (cvCreateImage: free with cvReleaseImage), origin 0,
 * channels in BGR(A) order, or null when the path is null/empty, the file is
 * missing, unreadable, not an image, larger than OpenCV decodes, or not whole:
 * a cut PNG, a JPEG cut short, without its scan data, or with data libjpeg
 * warns about (JPEGs are decoded by libjpeg in this library, with OpenCV's
 * settings and so OpenCV's pixels; nothing is printed), but for a JPEG whose
 * picture is whole: stray bytes before a marker, or no end marker after its
 * one scan (a progressive JPEG without one is refused: it may have lost
 * scans). A Radiance (.hdr) file is read only when OpenCV's decoder can read
 * it to its end, at most 1 GiB of float pixels (its decoder keeps the file
 * open when it fails). */
KESTREL_CVLEGACY_API IplImage* cvLoadImage(const char* filename, int iscolor CV_DEFAULT(CV_LOAD_IMAGE_COLOR));

/* Saves an image (IplImage or CvMat, its ROI if one is set); the format comes
 * from the file name's extension. An IplImage with origin 1 (bottom-left) is
 * written upright, as 1.x did. params: optional list of (CV_IMWRITE_* id,
 * value) pairs ended by 0.
 * The file that was there stays whole until the new one is: the picture is
 * encoded in memory, written to a temporary file in the same folder, flushed
 * and closed, then renamed over the target (which keeps its permissions; a
 * symbolic link is followed, one that names nothing is refused). A file the
 * caller may not write (another user's, a read-only one) is refused, though
 * its folder would allow the rename. Where the folder takes no new file but
 * the file is writable, where the file has other hard links (they show the
 * new picture too), and on Windows where a temporary name beside the target
 * would pass MAX_PATH, the file is rewritten in place, after room for the new
 * content is reserved. A target that is a folder, a pipe or a device is
 * refused.
 * Returns nonzero when the file holds the picture, 0 on any failure
 * (null/empty arguments, unknown extension, unwritable path, unsupported
 * depth for the format, a disk that is full, a file size limit); then the
 * old file is unchanged and no temporary file is left. */
KESTREL_CVLEGACY_API int cvSaveImage(const char* filename, const CvArr* image, const int* params CV_DEFAULT(0));

/* Converts src into dst's format (ROI of each honoured; sizes must match).
 * Channels: 1, 3 or 4 to 1, 3 or 4 (grey <-> BGR <-> BGRA; alpha dropped or
 * set to opaque). Depth, as 1.x: if depths differ dst must be 8U and src is
 * scaled: 8U/8S x1, 16U/16S/32S /256, 32F/64F x255 (float 0..1), 8S/16S
 * shifted by +128; saturated. Equal depths are copied without scaling.
 * flags: CV_CVTIMG_FLIP flips vertically, CV_CVTIMG_SWAP_RB treats a 3/4
 * channel src as RGB(A). src may be dst. On invalid arguments dst is left
 * untouched. */
KESTREL_CVLEGACY_API void cvConvertImage(const CvArr* src, CvArr* dst, int flags CV_DEFAULT(0));

/* 1.x synonyms */
#define cvvLoadImage(name) cvLoadImage((name), 1)
#define cvvSaveImage       cvSaveImage
#define cvvConvertImage    cvConvertImage

/****************************************************************************************\
*                                   Video capture                                        *
\****************************************************************************************/
/* Declared by opencv2/videoio/videoio_c.h with their classic signatures;
 * defined by this library over cv::VideoCapture and an image-sequence reader
 * of its own:
 *
 *   CvCapture* cvCreateCameraCapture(int index);
 *       index = 1.x domain (a multiple of 100) + device number, mapped to the
 *       back-ends this library supports, all others refused (null):
 *         -1        the first device: V4L2 on Linux, DirectShow #0 on Windows
 *         0..99     the system's own back-end: V4L2 (after a check that
 *                   /dev/video<n> exists) on Linux, DirectShow on Windows
 *         200..299  V4L2 (Linux only)
 *         700..799  DirectShow (Windows only)
 *       Media Foundation (1400) is not built; libgphoto2 (1700), GStreamer,
 *       FFmpeg and the other domains are refused. Null when it can't be opened.
 *   CvCapture* cvCreateFileCapture(const char* filename);
 *       filename is one of:
 *       - an image sequence: one conversion %d or %u with an optional 0 and
 *         at most one width digit ("frame%03d.png") and no other '%'. Its
 *         frames run from 0 (or 1) to the first name that names nothing;
 *         every name up to there must be a regular file (else null), and
 *         each frame is read as cvLoadImage reads it (in colour, BGR), so a
 *         frame swapped for a pipe later ends the sequence instead of
 *         waiting. Domain CV_CAP_IMAGES; properties as OpenCV's reader.
 *       - a local regular file in a container whose reader takes everything
 *         from the file itself: AVI, QuickTime/MP4, Matroska/WebM, Ogg,
 *         FLV, ASF, MPEG-PS/TS, GIF (a playlist or concatenation script,
 *         which names other files, devices or addresses, is refused). Read
 *         by FFmpeg, on Windows too (the FFmpeg DLLs of Kestrel for Windows),
 *         from the file checked and held open (Linux: /proc/self/fd/N;
 *         Windows: the name, which cannot be renamed or replaced while held).
 *       Anything else gives null at once: URLs of every kind (file:, pipe:,
 *       concat:, tcp:, http:, rtsp:, ... are read as plain relative names),
 *       pipes, devices, folders, a pattern of any other form.
 *   CvCapture* cvCreateFileCaptureWithPreference(const char* filename, int api);
 *       api: CV_CAP_ANY (as above), CV_CAP_IMAGES (sequences only),
 *       CV_CAP_FFMPEG (files only); others: null, CV_CAP_OPENCV_MJPEG too
 *       (OpenCV's own Motion-JPEG reader decodes frames past the checks that
 *       pictures get; FFmpeg reads those files).
 *   IplImage*  cvQueryFrame(CvCapture* capture);
 *       Header over a frame owned by the capture (BGR, origin 0), valid until
 *       the next query/grab/retrieve or the release; do not free it. Null at
 *       the end of the video or when capture is null.
 *   int        cvGrabFrame(CvCapture* capture);
 *   IplImage*  cvRetrieveFrame(CvCapture* capture, int streamIdx = 0);
 *   double     cvGetCaptureProperty(CvCapture* capture, int property_id);
 *   int        cvSetCaptureProperty(CvCapture* capture, int property_id, double value);
 *   int        cvGetCaptureDomain(CvCapture* capture);
 *   void       cvReleaseCapture(CvCapture** capture);  null-safe, sets *capture = 0
 *
 * A capture is not thread-safe (as in 1.x): use one from one thread at a time.
 */

/****************************************************************************************\
*                                   Haar cascades (cv 1.x)                               *
\****************************************************************************************/

#define CV_HAAR_MAGIC_VAL 0x42500000
#define CV_TYPE_NAME_HAAR "opencv-haar-classifier"
#define CV_IS_HAAR_CLASSIFIER(haar)                                                                                    \
    ((haar) != NULL && (((const CvHaarClassifierCascade*)(haar))->flags & CV_MAGIC_MASK) == CV_HAAR_MAGIC_VAL)

#define CV_HAAR_FEATURE_MAX 3

/* cvHaarDetectObjects flags (1.x values). OpenCV 4's detector ignores them;
 * this library honours CV_HAAR_FIND_BIGGEST_OBJECT itself (only the largest
 * rectangle is returned). The others are accepted and have no effect. */
#define CV_HAAR_DO_CANNY_PRUNING    1
#define CV_HAAR_SCALE_IMAGE         2
#define CV_HAAR_FIND_BIGGEST_OBJECT 4
#define CV_HAAR_DO_ROUGH_SEARCH     8

/* Never defined here: the stages live inside OpenCV's detector. */
typedef struct CvHaarStageClassifier CvHaarStageClassifier;
/* This library's private detector state. */
typedef struct CvHidHaarClassifierCascade CvHidHaarClassifierCascade;

/* The 1.x layout. Read-only for users: flags (CV_HAAR_MAGIC_VAL), count
 * (number of stages), orig_window_size (the cascade's window). The other
 * members are kept for layout only (stage_classifier is always null). */
typedef struct CvHaarClassifierCascade
{
    int flags;
    int count;
    CvSize orig_window_size;
    CvSize real_window_size;
    double scale;
    CvHaarStageClassifier* stage_classifier;
    CvHidHaarClassifierCascade* hid_cascade;
} CvHaarClassifierCascade;

/* Loads a Haar cascade file (the newer "opencv_storage/cascade" format and
 * the old "opencv-haar-classifier" one, as XML, YAML or JSON) and returns a
 * CvHaarClassifierCascade* (free it with cvReleaseHaarClassifierCascade, not
 * cvRelease), or null for a null/empty path or a missing, unreadable, empty,
 * malformed or non-cascade file. memstorage is unused. name: the top-level
 * node to load (null: the first). real_name, if given, receives the loaded
 * node's name (valid while the cascade lives) or null on failure.
 *
 * A file compressed with gzip (".xml.gz", ".yml.gz"; told by its first
 * bytes) is read as the text it holds.
 *
 * The file is trusted in nothing: also null for a file or a decompressed
 * text over 8 MiB, gzip data that expands more than 128 times, a text
 * nested more than 32 levels deep, holding a base64 block or a control byte,
 * YAML beyond the style OpenCV writes, a cascade whose structure is not
 * sound (an index outside its array, a tree with a cycle or without
 * nodes + 1 leaves, more than 3 rectangles in a feature or one outside the
 * window, a window side outside 1..1024, a number that is not finite, every
 * stage accepting every window), and one that could make a search slow: more
 * than 4,096 nodes in a stage or 16,384 in all (Debian's largest cascade has
 * 406 and 8,468). cvLoadRefusal says which bound refused a file.
 *
 * The file is read on every call. A detector parsed before from the same
 * path and node is taken again when the bytes just read equal, byte for
 * byte, those it was parsed from; otherwise the file is parsed anew. A
 * detector is never shared by two live cascades: releasing a cascade gives
 * it back for the next cvLoad. Up to 4 are kept, each holding its file's
 * bytes, the parsed cascade and the buffers of its largest pass (for the
 * 930 KB frontal-face cascade: about 0.9 + 0.3 MB, and about 20 bytes a
 * pixel searched: 6.5 MB after a 640 x 480 pass), until the library is
 * unloaded. One that searched a picture larger than 1280 x 720 pixels is
 * freed when it is released, so the memory of a big search comes back. */
KESTREL_CVLEGACY_API void* cvLoad(const char* filename, CvMemStorage* memstorage CV_DEFAULT(NULL),
                                  const char* name CV_DEFAULT(NULL), const char** real_name CV_DEFAULT(NULL));

/* Why the last cvLoad on this thread returned null, when one of the bounds
 * above refused the file (its size, its decompressed size or ratio, its
 * nodes): a phrase for a message, such as "the file is larger than 8 MiB,
 * the most Kestrel reads". "" after every other cvLoad. Valid until the next
 * cvLoad on the thread. */
KESTREL_CVLEGACY_API const char* cvLoadRefusal(void);

/* Frees a cascade from cvLoad and sets *cascade to null; null-safe. */
KESTREL_CVLEGACY_API void cvReleaseHaarClassifierCascade(CvHaarClassifierCascade** cascade);

/* Detects objects with detectMultiScale (scale_factor, min_neighbors, flags,
 * min_size, max_size passed through; zero sizes mean no limit). image: 8-bit
 * (other depths are scaled as cvConvertImage does) with 1, 3 (BGR) or 4
 * (BGRA) channels, its ROI honoured: coordinates are relative to the ROI.
 * An IplImage with origin 1 (bottom-left) is searched upright, and the
 * rectangles are returned in the image's own row order (the coordinates that
 * cvRectangle, cvSetImageROI... use on that image).
 * Returns a new CvSeq in storage whose elements are CvRect (read them with
 * (CvRect*)cvGetSeqElem(seq, i)), sorted by y, then x, width, height, so the
 * same input always gives the same sequence; an empty sequence when nothing is
 * found. Null when image, cascade or storage is null, the image is unusable,
 * scale_factor <= 1, or the cascade accepts more than 20,000 windows before
 * they are grouped (grouping grows with the square of their number: a
 * cascade that accepts nearly every window would take minutes). Calls on
 * one cascade are serialised. The pass runs on OpenCV's worker pool, or on
 * the calling thread alone when the address space has no room left for the
 * pool's threads to start (the pool would end the process from a thread
 * that failed to start). */
KESTREL_CVLEGACY_API CvSeq* cvHaarDetectObjects(const CvArr* image, CvHaarClassifierCascade* cascade,
                                                CvMemStorage* storage, double scale_factor CV_DEFAULT(1.1),
                                                int min_neighbors CV_DEFAULT(3), int flags CV_DEFAULT(0),
                                                CvSize min_size CV_DEFAULT(cvSize(0, 0)),
                                                CvSize max_size CV_DEFAULT(cvSize(0, 0)));

/****************************************************************************************\
*                                   Errors (cxcore 1.x)                                  *
\****************************************************************************************/
/* Declared by opencv2/core/core_c.h with their classic signatures; defined by
 * this library (OpenCV 4.6's are leftovers: its cvError throws, its status is
 * always 0). One status and one callback for the whole process, shared by
 * every module that links kestrel::opencv:
 *
 *   CvErrorCallback cvRedirectError(CvErrorCallback handler, void* userdata = 0,
 *                                   void** prev_userdata = 0);
 *       Installs handler (null: none) with its userdata; returns the handler
 *       it replaces and stores that one's userdata in *prev_userdata. Unlike
 *       1.x, no handler is the default, and none means silence (1.x printed
 *       to stderr). Handlers form a chain: whoever installs one calls the one
 *       it replaced from its own (when not null) and puts it back when done,
 *       last installed first removed. A host that wants every error installs
 *       its handler before it creates any object and removes it after the last
 *       is destroyed.
 *   void cvError(int status, const char* func_name, const char* err_msg,
 *                const char* file_name, int line);
 *       cvReportError without its answer.
 *   int  cvGetErrStatus(void);      the status of the last cvError, 0 before any
 *   void cvSetErrStatus(int status);
 *
 * The handler is called on the thread that raised the error, with no lock
 * held: it may install another handler and may raise errors itself, which
 * call it again (a handler that reports by running code that may fail keeps
 * itself from recursing). 1.x ended the process when a handler answered
 * nonzero; this library never ends the process.
 */

/* What a handler answers: the raiser goes on without the failed step, or runs
 * it once more. 1 is no answer here, since 1.x handlers answered 1 to end the
 * process; any answer but CVLEGACY_ERROR_RETRY means go on. */
#define CVLEGACY_ERROR_GO_ON 0
#define CVLEGACY_ERROR_RETRY 2

/* Raises an error: sets the status to `status` and, unless it is CV_StsOk (0),
 * calls the installed handler with the five values (a null text as "") and
 * the handler's userdata. Returns the handler's answer: CVLEGACY_ERROR_GO_ON
 * without a handler, for CV_StsOk, or when the handler throws. The plug-ins'
 * own errors have positive codes; Kestrel's status codes (CV_Sts*) are
 * negative. */
KESTREL_CVLEGACY_API int cvReportError(int status, const char* func_name, const char* err_msg, const char* file_name,
                                       int line);

#endif /* KESTREL_CVLEGACY_H */
