#pragma once
// Test doubles for the frame: a recording message handler, scripted options handlers, a fake
// services object with the host-strings interface, and a helper that puts the frame into a known
// state through PNInitialize (the only reset the frame offers).
#include "frame/host_interfaces.h"
#include "frame/initialisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace frametest {

class RecordingHandler : public ZEBMessageHandler {
public:
    int WriteLine(const char* line) override {
        lines.emplace_back(line);
        return lineResult;
    }
    int EndMessage(int severity) override {
        ends.push_back(severity);
        return endResult;
    }
    void Clear() {
        lines.clear();
        ends.clear();
    }
    std::string Joined() const {
        std::string all;
        for (const auto& line : lines) all += line;
        return all;
    }

    std::vector<std::string> lines;
    std::vector<int> ends;
    int lineResult = 11;
    int endResult = 22;
};

// Answers every request with `answer`, the given values and text; records what it was asked.
class ScriptedOptions : public ZEBOptionsHandler {
public:
    explicit ScriptedOptions(int answer_, const char* text_ = nullptr, int intOut_ = 0,
                             double realOut_ = 0.0)
        : answer(answer_), text(text_), intOut(intOut_), realOut(realOut_) {}
    int Request(int request, int* intValue, double* realValue, char** stringValue) override {
        ++calls;
        lastRequest = request;
        lastIntPointer = intValue;
        lastRealPointer = realValue;
        lastStringPointer = stringValue;
        if (intValue) *intValue = intOut;
        if (realValue) *realValue = realOut;
        if (stringValue && text) *stringValue = const_cast<char*>(text);
        return answer;
    }

    int answer;
    const char* text;
    int intOut;
    double realOut;
    int calls = 0;
    int lastRequest = 0;
    int* lastIntPointer = nullptr;
    double* lastRealPointer = nullptr;
    char** lastStringPointer = nullptr;
};

// A services object that hands out IZEBHostStrings for IID_ZEBHostStrings.
class FakeServices : public IUnknown {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override {
        ++queries;
        if (out) *out = nullptr;
        if (queryResult < 0) return queryResult;
        if (!out || !iid || std::strcmp(iid, IID_ZEBHostStrings) != 0) return E_NOINTERFACE;
        *out = static_cast<IZEBHostStrings*>(&strings);
        strings.AddRef();
        return S_OK;
    }
    unsigned long AddRef() override { return 1; }
    unsigned long Release() override { return 1; }

    struct HostStrings : IZEBHostStrings {
        HRESULT QueryInterface(REFIID, void** out) override {
            if (out) *out = nullptr;
            return E_NOINTERFACE;
        }
        unsigned long AddRef() override { return static_cast<unsigned long>(++refs); }
        unsigned long Release() override {
            ++releases;
            return static_cast<unsigned long>(--refs);
        }
        HRESULT RequestStrings(int request, int count, char** buffers) override {
            ++calls;
            lastRequest = request;
            lastCount = count;
            // Each call happens while the interface is held.
            heldDuringCall = refs > 0;
            for (int k = 0; k < count && k < static_cast<int>(values.size()); ++k) {
                if (overfill) {
                    std::memset(buffers[k], 'X', 41); // all 41 bytes, no terminator
                } else {
                    const std::string& v = values[static_cast<std::size_t>(k)];
                    const std::size_t n = std::min<std::size_t>(v.size(), 40);
                    std::memcpy(buffers[k], v.data(), n);
                    buffers[k][n] = '\0';
                }
            }
            return status;
        }
        std::vector<std::string> values;
        HRESULT status = 0;
        bool overfill = false;
        int refs = 0;
        int releases = 0;
        int calls = 0;
        int lastRequest = 0;
        int lastCount = 0;
        bool heldDuringCall = false;
    } strings;

    HRESULT queryResult = S_OK;
    int queries = 0;
};

// An accepted PNInitialize with the given mode and objects: the frame's known state.
inline void Initialise(int mode = 1, ZEBMessageHandler* messages = nullptr,
                       ZEBOptionsHandler* options = nullptr, IUnknown* services = nullptr) {
    DLLInitializationData record{mode, messages, options, services};
    ASSERT_EQ(PNInitialize(&record), 1);
}

} // namespace frametest
