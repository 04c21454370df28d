#include "platform/win32/pictures.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/rules.h"
#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

// A read-only stream over a resource's bytes, which stay mapped for the life of the process.
// GDI+ reads pictures from streams; this spares the program the COM library for one.
class ResourceStream : public IStream {
public:
    ResourceStream(const BYTE* data, ULONG size) : data_(data), size_(size) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IStream) || iid == __uuidof(ISequentialStream)) {
            *out = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG wanted, ULONG* read) override {
        const ULONG n = std::min<ULONG>(wanted, size_ - position_);
        std::memcpy(buffer, data_ + position_, n);
        position_ += n;
        if (read) *read = n;
        return n == wanted ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* result) override {
        LONGLONG base = 0;
        if (origin == STREAM_SEEK_CUR) base = position_;
        else if (origin == STREAM_SEEK_END) base = size_;
        else if (origin != STREAM_SEEK_SET) return STG_E_INVALIDFUNCTION;
        const LONGLONG target = base + move.QuadPart;
        if (target < 0 || target > size_) return STG_E_INVALIDFUNCTION;
        position_ = static_cast<ULONG>(target);
        if (result) result->QuadPart = position_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
        if (!stat) return STG_E_INVALIDPOINTER;
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = size_;
        stat->grfMode = STGM_READ;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream** out) override {
        if (!out) return STG_E_INVALIDPOINTER;
        auto* copy = new ResourceStream(data_, size_);
        copy->position_ = position_;
        *out = copy;
        return S_OK;
    }

private:
    virtual ~ResourceStream() = default;
    const BYTE* data_;
    ULONG size_;
    ULONG position_ = 0;
    LONG refs_ = 1;
};

// A frame's delay in milliseconds from the GIF's frame-delay property (hundredths of a second).
std::vector<int> frameDelays(Gdiplus::Bitmap& bitmap, UINT frames) {
    std::vector<int> delays(frames, 100);
    const UINT size = bitmap.GetPropertyItemSize(PropertyTagFrameDelay);
    if (size == 0) return delays;
    std::vector<BYTE> buffer(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    if (bitmap.GetPropertyItem(PropertyTagFrameDelay, size, item) != Gdiplus::Ok) return delays;
    const auto* values = static_cast<const UINT*>(item->value);
    const UINT count = std::min<UINT>(frames, item->length / sizeof(UINT));
    // Browsers treat a delay under 20 ms as 100 ms; so does this.
    for (UINT i = 0; i < count; ++i) delays[i] = values[i] < 2 ? 100 : static_cast<int>(values[i]) * 10;
    return delays;
}

}  // namespace

Frames::Frames(Frames&& other) noexcept { *this = std::move(other); }

Frames& Frames::operator=(Frames&& other) noexcept {
    if (this != &other) {
        for (HBITMAP b : bitmaps_) DeleteObject(b);
        bitmaps_ = std::move(other.bitmaps_);
        delays_ = std::move(other.delays_);
        size_ = other.size_;
        other.bitmaps_.clear();
        other.delays_.clear();
    }
    return *this;
}

Frames::~Frames() {
    for (HBITMAP b : bitmaps_) DeleteObject(b);
}

namespace {

std::unique_ptr<Gdiplus::Bitmap> decodeResource(const std::string& name) {
    HMODULE module = GetModuleHandleW(nullptr);
    const std::wstring resourceName = wide(name);
    HRSRC resource = FindResourceW(module, resourceName.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!resource) return nullptr;
    HGLOBAL loaded = LoadResource(module, resource);
    const auto* data = static_cast<const BYTE*>(LockResource(loaded));
    const DWORD size = SizeofResource(module, resource);
    if (!data || size == 0) return nullptr;
    auto* stream = new ResourceStream(data, size);
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream));
    stream->Release();
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return bitmap;
}

}  // namespace

Frames loadPicture(const std::string& name, COLORREF background, int dpi) {
    Frames out;
    int sourceScale = 1;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    if (const std::string dense = pictureFor(name, dpi); dense != name && (bitmap = decodeResource(dense))) sourceScale = 2;
    else bitmap = decodeResource(name);
    if (!bitmap) return out;

    GUID dimension = Gdiplus::FrameDimensionTime;
    UINT frames = bitmap->GetFrameCount(&dimension);
    const bool animated = frames > 1;
    if (!animated) frames = 1;
    out.delays_ = frameDelays(*bitmap, frames);
    const int width = static_cast<int>(bitmap->GetWidth()), height = static_cast<int>(bitmap->GetHeight());
    const Rect shown = toDevice(Rect{0, 0, width / sourceScale, height / sourceScale}, dpi);
    const bool scaled = shown.width != width || shown.height != height;
    out.size_ = {shown.width, shown.height};
    const Gdiplus::Color backdrop(255, GetRValue(background), GetGValue(background), GetBValue(background));
    for (UINT i = 0; i < frames; ++i) {
        if (animated) bitmap->SelectActiveFrame(&dimension, i);
        HBITMAP frame = nullptr;
        Gdiplus::Status status = Gdiplus::Ok;
        if (!scaled) {
            status = bitmap->GetHBITMAP(backdrop, &frame);
        } else {
            // Drawn at its size on the screen, so that GDI copies it pixel for pixel.
            Gdiplus::Bitmap target(shown.width, shown.height, PixelFormat32bppARGB);
            Gdiplus::Graphics graphics(&target);
            graphics.Clear(backdrop);
            graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
            graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
            graphics.DrawImage(bitmap.get(), 0, 0, shown.width, shown.height);
            status = target.GetHBITMAP(backdrop, &frame);
        }
        if (status != Gdiplus::Ok || !frame) return Frames{};
        out.bitmaps_.push_back(frame);
    }
    return out;
}

void drawFrame(HDC dc, const Frames& frames, size_t index, int x, int y) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, frames.frame(index));
    BitBlt(dc, x, y, frames.size().cx, frames.size().cy, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

PictureDecoder::PictureDecoder() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}

PictureDecoder::~PictureDecoder() {
    if (token_) Gdiplus::GdiplusShutdown(token_);
}

}  // namespace platform::win32
