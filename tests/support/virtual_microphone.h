#pragma once

#include "support/pactl.h"

// A second null sink of the test sound server, "test_mic", whose monitor is the default source
// while the object lives: a recording device that hears whatever is played to "test_mic".
class TVirtualMicrophone {
public:
    TVirtualMicrophone()
    {
        fOldSource = Pactl({"get-default-source"});
        fModule = Pactl({"load-module", "module-null-sink", "sink_name=test_mic"});
        Pactl({"set-default-source", "test_mic.monitor"});
    }
    ~TVirtualMicrophone()
    {
        if (!fOldSource.isEmpty()) Pactl({"set-default-source", fOldSource});
        if (!fModule.isEmpty()) Pactl({"unload-module", fModule});
    }
    TVirtualMicrophone(const TVirtualMicrophone&) = delete;
    TVirtualMicrophone& operator=(const TVirtualMicrophone&) = delete;

    bool Valid() const { return !fModule.isEmpty() && Pactl({"get-default-source"}) == u"test_mic.monitor"; }

private:
    QString fOldSource;
    QString fModule;
};
