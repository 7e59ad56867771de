#pragma once
// Scripts a type hands the host: a line table (the script's name, its lines each ending in a
// newline, then null) held by a static list of script objects that ends with a marker object.
// Default visibility, so that libraries can export template instances over host classes.
#pragma GCC visibility push(default)
#include <vector>

class RK_Script {
public:
    // `kind` -1 marks the end of a type's list; otherwise `length` is the characters of the
    // lines, newlines included.
    RK_Script(const char** lines, int kind, int length);
    ~RK_Script();
    RK_Script(const RK_Script&) = delete;
    RK_Script& operator=(const RK_Script&) = delete;

    // The text, in 16-bit characters and ended by 0, of the script in `list` whose name equals
    // `name` without regard to case; null when the list has none of that name. The integer is
    // the host's own and selects nothing here.
    static const unsigned short* Script(const RK_Script* list, const unsigned short* name, int);

    const char* Name() const;
    int Kind() const { return m_kind; }
    int Length() const { return m_length; }

private:
    const char** m_lines;
    int m_kind;
    int m_length;
    std::vector<unsigned short> m_text;
};

#pragma GCC visibility pop
