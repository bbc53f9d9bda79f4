#pragma once

// A library opened by its soname when it is first needed rather than when the program starts,
// with its functions bound by name. A library that cannot be opened, or lacks a function,
// leaves it null; the failure is logged once.
class TSharedLibrary {
public:
    explicit TSharedLibrary(const char* soname);
    ~TSharedLibrary();
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;

    bool Loaded() const { return fHandle != nullptr; }
    // Binds `function` to the library's `name`; false (and `function` null) when it is not there.
    template <typename F>
    bool Bind(F& function, const char* name) const
    {
        function = reinterpret_cast<F>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name) const;

    const char* fSoname;
    void* fHandle = nullptr;
};
