// rasterlibs.cpp - the JPEG, TIFF and JPEG 2000 libraries, loaded when a codec first calls them.
//
// A program linked with them directly has the dynamic loader map and relocate them and theirs
// (TIFF alone brings six more) at every start, although most starts decode none of these
// formats. Here each library call the codecs make is a small stub of the same name: its first
// call opens the library, looks the function up, keeps it in the stub's slot and jumps to it;
// later calls jump through the slot. The stubs pass every argument register on untouched, so
// calls with variable arguments (TIFFGetField, TIFFSetField, TIFFError) go through as well.
// The build defines ZELK_LAZY_CODECS, with the libraries' names, on 64-bit x86 Linux, and links
// the libraries themselves everywhere else.
#ifdef ZELK_LAZY_CODECS

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include <atomic>

namespace {

// The library's handle, opened once; a library that cannot be opened or lacks a function ends
// the program as the loader would have at its start.
void* OpenLibrary(const char* pszName)
{
    void* h = dlopen(pszName, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        fprintf(stderr, "cannot load %s: %s\n", pszName, dlerror());
        abort();
    }
    return h;
}

} // namespace

// Called by the stubs' shared entry below with the library's number and the slot, which is
// followed by the function's name. Returns the function, kept in the slot.
extern "C" __attribute__((visibility("hidden"), used)) void* zelk_lazy_bind(long nLibrary, void** ppSlot)
{
    static const char* const s_apszNames[] = {ZELK_SONAME_JPEG, ZELK_SONAME_TIFF, ZELK_SONAME_OPENJPEG};
    static std::atomic<void*> s_aHandles[3];
    void* h = s_aHandles[nLibrary].load(std::memory_order_acquire);
    if (!h) {
        // Two threads may both open it: dlopen counts, and the same handle comes back.
        h = OpenLibrary(s_apszNames[nLibrary]);
        s_aHandles[nLibrary].store(h, std::memory_order_release);
    }
    const char* pszFunction = reinterpret_cast<const char*>(ppSlot + 1);
    void* p = dlsym(h, pszFunction);
    if (!p) {
        fprintf(stderr, "cannot find %s in %s: %s\n", pszFunction, s_apszNames[nLibrary], dlerror());
        abort();
    }
    reinterpret_cast<std::atomic<void*>*>(ppSlot)->store(p, std::memory_order_release);
    return p;
}

// The shared entry: %r10 holds the library's number, %r11 the slot (neither carries an argument).
// It keeps the argument registers (%rax: the vector registers used by a call with variable
// arguments) around the binding and jumps to the function with the caller's return address
// still on the stack. On entry the stack is 8 off a 16-byte boundary; seven pushes and 128 bytes
// put it on one for the call.
asm(R"(
    .text
    .p2align 4
    .type zelk_lazy_entry, @function
zelk_lazy_entry:
    pushq %rdi
    pushq %rsi
    pushq %rdx
    pushq %rcx
    pushq %r8
    pushq %r9
    pushq %rax
    subq $128, %rsp
    movdqu %xmm0, 0(%rsp)
    movdqu %xmm1, 16(%rsp)
    movdqu %xmm2, 32(%rsp)
    movdqu %xmm3, 48(%rsp)
    movdqu %xmm4, 64(%rsp)
    movdqu %xmm5, 80(%rsp)
    movdqu %xmm6, 96(%rsp)
    movdqu %xmm7, 112(%rsp)
    movq %r10, %rdi
    movq %r11, %rsi
    call zelk_lazy_bind
    movq %rax, %r11
    movdqu 0(%rsp), %xmm0
    movdqu 16(%rsp), %xmm1
    movdqu 32(%rsp), %xmm2
    movdqu 48(%rsp), %xmm3
    movdqu 64(%rsp), %xmm4
    movdqu 80(%rsp), %xmm5
    movdqu 96(%rsp), %xmm6
    movdqu 112(%rsp), %xmm7
    addq $128, %rsp
    popq %rax
    popq %r9
    popq %r8
    popq %rcx
    popq %rdx
    popq %rsi
    popq %rdi
    jmp *%r11
    .size zelk_lazy_entry, .-zelk_lazy_entry
)");

// One stub: the function's slot (zero until bound) with its name behind it, and the code that
// jumps through the slot or, while it is empty, to the shared entry with library number LIB.
#define ZELK_LAZY(LIB, NAME)                                                                                         \
    asm("    .data\n"                                                                                                \
        "    .p2align 3\n"                                                                                           \
        "zelk_lazy_slot_" #NAME ":\n"                                                                                \
        "    .quad 0\n"                                                                                              \
        "    .asciz \"" #NAME "\"\n"                                                                                 \
        "    .text\n"                                                                                                \
        "    .globl " #NAME "\n"                                                                                     \
        "    .type " #NAME ", @function\n"                                                                           \
        "    .p2align 4\n" #NAME ":\n"                                                                               \
        "    movq zelk_lazy_slot_" #NAME "(%rip), %r11\n"                                                            \
        "    testq %r11, %r11\n"                                                                                     \
        "    jz 1f\n"                                                                                                \
        "    jmp *%r11\n"                                                                                            \
        "1:  movl $" #LIB ", %r10d\n"                                                                                \
        "    leaq zelk_lazy_slot_" #NAME "(%rip), %r11\n"                                                            \
        "    jmp zelk_lazy_entry\n"                                                                                  \
        "    .size " #NAME ", .-" #NAME "\n");

// libjpeg
ZELK_LAZY(0, jpeg_CreateCompress)
ZELK_LAZY(0, jpeg_CreateDecompress)
ZELK_LAZY(0, jpeg_calc_output_dimensions)
ZELK_LAZY(0, jpeg_destroy_compress)
ZELK_LAZY(0, jpeg_destroy_decompress)
ZELK_LAZY(0, jpeg_finish_compress)
ZELK_LAZY(0, jpeg_finish_decompress)
ZELK_LAZY(0, jpeg_read_header)
ZELK_LAZY(0, jpeg_read_scanlines)
ZELK_LAZY(0, jpeg_resync_to_restart)
ZELK_LAZY(0, jpeg_set_colorspace)
ZELK_LAZY(0, jpeg_set_defaults)
ZELK_LAZY(0, jpeg_set_quality)
ZELK_LAZY(0, jpeg_start_compress)
ZELK_LAZY(0, jpeg_start_decompress)
ZELK_LAZY(0, jpeg_std_error)
ZELK_LAZY(0, jpeg_write_scanlines)

// libtiff
ZELK_LAZY(1, TIFFClientOpen)
ZELK_LAZY(1, TIFFClose)
ZELK_LAZY(1, TIFFComputeStrip)
ZELK_LAZY(1, TIFFDefaultStripSize)
ZELK_LAZY(1, TIFFError)
ZELK_LAZY(1, TIFFFileName)
ZELK_LAZY(1, TIFFFlush)
ZELK_LAZY(1, TIFFGetField)
ZELK_LAZY(1, TIFFGetFieldDefaulted)
ZELK_LAZY(1, TIFFIsTiled)
ZELK_LAZY(1, TIFFNumberOfDirectories)
ZELK_LAZY(1, TIFFRGBAImageBegin)
ZELK_LAZY(1, TIFFRGBAImageEnd)
ZELK_LAZY(1, TIFFRGBAImageGet)
ZELK_LAZY(1, TIFFRGBAImageOK)
ZELK_LAZY(1, TIFFReadEncodedStrip)
ZELK_LAZY(1, TIFFReadScanline)
ZELK_LAZY(1, TIFFReadTile)
ZELK_LAZY(1, TIFFScanlineSize)
ZELK_LAZY(1, TIFFSetDirectory)
ZELK_LAZY(1, TIFFSetErrorHandler)
ZELK_LAZY(1, TIFFSetField)
ZELK_LAZY(1, TIFFSetWarningHandler)
ZELK_LAZY(1, TIFFStripSize)
ZELK_LAZY(1, TIFFTileRowSize)
ZELK_LAZY(1, TIFFTileSize)
ZELK_LAZY(1, TIFFWriteDirectory)
ZELK_LAZY(1, TIFFWriteScanline)
ZELK_LAZY(1, _TIFFfree)
ZELK_LAZY(1, _TIFFmalloc)

// OpenJPEG
ZELK_LAZY(2, opj_create_compress)
ZELK_LAZY(2, opj_create_decompress)
ZELK_LAZY(2, opj_decode)
ZELK_LAZY(2, opj_destroy_codec)
ZELK_LAZY(2, opj_encode)
ZELK_LAZY(2, opj_end_compress)
ZELK_LAZY(2, opj_end_decompress)
ZELK_LAZY(2, opj_image_create)
ZELK_LAZY(2, opj_image_destroy)
ZELK_LAZY(2, opj_read_header)
ZELK_LAZY(2, opj_set_default_decoder_parameters)
ZELK_LAZY(2, opj_set_default_encoder_parameters)
ZELK_LAZY(2, opj_set_error_handler)
ZELK_LAZY(2, opj_set_info_handler)
ZELK_LAZY(2, opj_set_warning_handler)
ZELK_LAZY(2, opj_setup_decoder)
ZELK_LAZY(2, opj_setup_encoder)
ZELK_LAZY(2, opj_start_compress)
ZELK_LAZY(2, opj_stream_create)
ZELK_LAZY(2, opj_stream_destroy)
ZELK_LAZY(2, opj_stream_set_read_function)
ZELK_LAZY(2, opj_stream_set_seek_function)
ZELK_LAZY(2, opj_stream_set_skip_function)
ZELK_LAZY(2, opj_stream_set_user_data)
ZELK_LAZY(2, opj_stream_set_user_data_length)
ZELK_LAZY(2, opj_stream_set_write_function)

#endif
