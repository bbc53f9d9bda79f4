#pragma once

#include <gst/gst.h>
#include <utility>

// Owns one reference to a GstObject (elements, pads, buses) and drops it when it goes.
template <typename T>
class TGstPtr {
public:
    TGstPtr() = default;
    // Takes over a reference the caller owns (a "transfer full" result).
    explicit TGstPtr(T* adopted) : fObject(adopted) {}
    static TGstPtr Ref(T* borrowed)
    {
        if (borrowed) gst_object_ref(borrowed);
        return TGstPtr(borrowed);
    }
    TGstPtr(const TGstPtr& other) : fObject(other.fObject)
    {
        if (fObject) gst_object_ref(fObject);
    }
    TGstPtr(TGstPtr&& other) noexcept : fObject(std::exchange(other.fObject, nullptr)) {}
    TGstPtr& operator=(TGstPtr other) noexcept
    {
        std::swap(fObject, other.fObject);
        return *this;
    }
    ~TGstPtr()
    {
        if (fObject) gst_object_unref(fObject);
    }

    T* get() const { return fObject; }
    T* operator->() const { return fObject; }
    explicit operator bool() const { return fObject != nullptr; }

private:
    T* fObject = nullptr;
};
