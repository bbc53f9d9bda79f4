#pragma once

#include "app/accessible_names.h"

#include <functional>
#include <memory>
#include <vector>

// A secondary window made the first time it is needed rather than at start: the first window and
// the first sound need not wait for windows most sessions never open. The steps that join it to
// the rest run when it is made. UI thread.
template <class TWindow>
class TWindowOnFirstUse {
public:
    TWindow& Get()
    {
        if (!fWindow) {
            fWindow = std::make_unique<TWindow>();
            NameControlsForAccessibility(*fWindow);
            for (const auto& step : fJoinSteps) step(*fWindow);
        }
        return *fWindow;
    }
    // Null while the window was never needed.
    TWindow* IfMade() const { return fWindow.get(); }
    // Runs `step` when the window is made, or now when it exists.
    void WhenMade(std::function<void(TWindow&)> step)
    {
        if (fWindow) step(*fWindow);
        fJoinSteps.push_back(std::move(step));
    }
    // The window stores its placement as it goes.
    void Destroy() { fWindow.reset(); }

private:
    std::unique_ptr<TWindow> fWindow;
    std::vector<std::function<void(TWindow&)>> fJoinSteps;
};
