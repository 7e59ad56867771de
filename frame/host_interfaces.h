#pragma once
// The host interfaces that the frame meets: the message handler, the
// solver-options handler and the host-strings interface of the services object. The host
// implements them; the library only calls them (and implements ZEBOptionsHandler once, in its
// options proxy).
#include "zebexp/com.h"

// The host's message handler: two virtual operations, in this order. It has no
// virtual destructor: the library never deletes a handler.
//
// Both operations answer an int, which the printer passes back as its own result ("the result
// of the last sink operation of the call"); the library's callers ignore it, and a handler may
// simply return 0.
class ZEBMessageHandler {
public:
    // One complete line, without a line-end character.
    virtual int WriteLine(const char* line) = 0;
    // Ends the message; receives the severity that the printer's caller gave (negative: error).
    virtual int EndMessage(int severity) = 0;

protected:
    ~ZEBMessageHandler() = default;
};

// The interface of solver-options handlers: exactly one virtual operation and no
// virtual destructor. The answer -1 means "does not answer this request"; an answer of 3 or more
// comes with a text in *stringValue. The request numbers and other answer codes are the host's.
class ZEBOptionsHandler {
public:
    virtual int Request(int request, int* intValue, double* realValue, char** stringValue) = 0;

protected:
    ~ZEBOptionsHandler() = default;
};

// The identifier under which the services object hands out the host-strings interface.
inline constexpr const char IID_ZEBHostStrings[] = "{AA68DE17-495F-4ED4-A57A-30BFFB20ABC7}";

// The host-strings interface of the services object: its first own operation after
// the three of IUnknown fills `count` string buffers (41 bytes each when the frame asks: 40
// characters and a terminator) and returns a status that is negative on failure.
struct IZEBHostStrings : IUnknown {
    virtual HRESULT RequestStrings(int request, int count, char** strings) = 0;

protected:
    ~IZEBHostStrings() = default;
};
