// The functions of the libraries that only some uses need, loaded at their first call rather
// than with the program: the accessibility library and COM's strings at a screen reader's first
// question, COM itself then or at the first link opened, the shell at the first link, GDI+ at
// the first picture scaled to a density it was not drawn for. The program is linked against
// these definitions instead of the libraries' import libraries: each stands where the import
// would, under the same name, and on its first call loads the library with LoadLibrary and
// GetProcAddress (which Windows XP has) and hands on to the real function from then on.
//
// A function the headers declare as imported is called through its import slot: the slot is
// defined here, starting at a function that fills it. The others are called directly, and
// are defined here in the import library's place.

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <oleacc.h>
#include <shellapi.h>

#include <cstdlib>

namespace {

FARPROC load(const wchar_t* library, const char* function) {
    HMODULE module = LoadLibraryW(library);
    FARPROC found = module ? GetProcAddress(module, function) : nullptr;
    // A library missing at the start would have stopped the program there; it stops here.
    if (!found) std::abort();
    return found;
}

template <class F>
F resolved(F& real, const wchar_t* library, const char* function) {
    if (!real) real = reinterpret_cast<F>(reinterpret_cast<void (*)()>(load(library, function)));
    return real;
}

}  // namespace

// Called directly: a function of the same name, stdcall's decoration included.
#define LADORIS_LAZY(library, type, name, decorated, params, args)                              \
    extern "C" type WINAPI lazy_##name params __asm__(decorated);                              \
    extern "C" type WINAPI lazy_##name params {                                                \
        static type(WINAPI * real) params = nullptr;                                           \
        return resolved(real, library, #name) args;                                            \
    }

// Called through the import slot: the slot, which the first call fills with the real function.
#define LADORIS_LAZY_SLOT(library, type, name, slot, params, args)                             \
    extern "C" void* slot_##name __asm__(slot);                                                \
    namespace {                                                                                \
    type WINAPI first_##name params {                                                          \
        type(WINAPI * real) params = nullptr;                                                  \
        slot_##name = reinterpret_cast<void*>(resolved(real, library, #name));                 \
        return real args;                                                                      \
    }                                                                                          \
    }                                                                                          \
    void* slot_##name = reinterpret_cast<void*>(&first_##name);

LADORIS_LAZY(L"oleacc.dll", HRESULT, CreateStdAccessibleObject, "_CreateStdAccessibleObject@16",
             (HWND window, LONG object, REFIID iid, void** out), (window, object, iid, out))
LADORIS_LAZY(L"oleacc.dll", LRESULT, LresultFromObject, "_LresultFromObject@12",
             (REFIID iid, WPARAM wParam, LPUNKNOWN object), (iid, wParam, object))

LADORIS_LAZY_SLOT(L"oleaut32.dll", BSTR, SysAllocString, "__imp__SysAllocString@4", (const OLECHAR* text), (text))
LADORIS_LAZY_SLOT(L"oleaut32.dll", BSTR, SysAllocStringLen, "__imp__SysAllocStringLen@8",
                  (const OLECHAR* text, UINT length), (text, length))
LADORIS_LAZY_SLOT(L"oleaut32.dll", HRESULT, VariantClear, "__imp__VariantClear@4", (VARIANTARG * value), (value))
LADORIS_LAZY_SLOT(L"oleaut32.dll", void, VariantInit, "__imp__VariantInit@4", (VARIANTARG * value), (value))

LADORIS_LAZY_SLOT(L"ole32.dll", HRESULT, CoInitializeEx, "__imp__CoInitializeEx@8", (LPVOID reserved, DWORD model),
                  (reserved, model))
LADORIS_LAZY_SLOT(L"ole32.dll", void, CoUninitialize, "__imp__CoUninitialize@0", (), ())

LADORIS_LAZY_SLOT(L"shell32.dll", HINSTANCE, ShellExecuteW, "__imp__ShellExecuteW@24",
                  (HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder, INT show),
                  (window, verb, file, parameters, folder, show))

namespace gp = Gdiplus;
using gp::GpBitmap;
using gp::GpGraphics;
using gp::GpImage;
using gp::GpStatus;

LADORIS_LAZY(L"gdiplus.dll", GpStatus, GdiplusStartup, "_GdiplusStartup@12",
             (ULONG_PTR * token, const gp::GdiplusStartupInput* input, gp::GdiplusStartupOutput* output),
             (token, input, output))
LADORIS_LAZY(L"gdiplus.dll", VOID, GdiplusShutdown, "_GdiplusShutdown@4", (ULONG_PTR token), (token))
LADORIS_LAZY(L"gdiplus.dll", void*, GdipAlloc, "_GdipAlloc@4", (size_t size), (size))
LADORIS_LAZY(L"gdiplus.dll", void, GdipFree, "_GdipFree@4", (void* memory), (memory))
LADORIS_LAZY(L"gdiplus.dll", GpStatus, GdipCloneImage, "_GdipCloneImage@8", (GpImage * image, GpImage** clone),
             (image, clone))
LADORIS_LAZY(L"gdiplus.dll", GpStatus, GdipCreateBitmapFromScan0, "_GdipCreateBitmapFromScan0@24",
             (INT width, INT height, INT stride, gp::PixelFormat format, BYTE* pixels, GpBitmap** bitmap),
             (width, height, stride, format, pixels, bitmap))
LADORIS_LAZY(L"gdiplus.dll", GpStatus, GdipCreateHBITMAPFromBitmap, "_GdipCreateHBITMAPFromBitmap@12",
             (GpBitmap * bitmap, HBITMAP* out, gp::ARGB background), (bitmap, out, background))
LADORIS_LAZY(L"gdiplus.dll", GpStatus, GdipDeleteGraphics, "_GdipDeleteGraphics@4", (GpGraphics * graphics), (graphics))
LADORIS_LAZY(L"gdiplus.dll", GpStatus, GdipDisposeImage, "_GdipDisposeImage@4", (GpImage * image), (image))
LADORIS_LAZY(L"gdiplus.dll", GpStatus, GdipDrawImageRectI, "_GdipDrawImageRectI@24",
             (GpGraphics * graphics, GpImage* image, INT x, INT y, INT width, INT height),
             (graphics, image, x, y, width, height))
LADORIS_LAZY(L"gdiplus.dll", GpStatus, GdipGetImageGraphicsContext, "_GdipGetImageGraphicsContext@8",
             (GpImage * image, GpGraphics** graphics), (image, graphics))
LADORIS_LAZY(L"gdiplus.dll", GpStatus, GdipGraphicsClear, "_GdipGraphicsClear@8", (GpGraphics * graphics, gp::ARGB colour),
             (graphics, colour))
LADORIS_LAZY(L"gdiplus.dll", GpStatus, GdipSetInterpolationMode, "_GdipSetInterpolationMode@8",
             (GpGraphics * graphics, gp::InterpolationMode mode), (graphics, mode))
LADORIS_LAZY(L"gdiplus.dll", GpStatus, GdipSetPixelOffsetMode, "_GdipSetPixelOffsetMode@8",
             (GpGraphics * graphics, gp::PixelOffsetMode mode), (graphics, mode))
