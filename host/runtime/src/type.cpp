/*
 * Keeps a tree of named properties and the values they carry. Register hangs an object under its
 * owner and enters it in the owner's list; m_listed mirrors that entry, so the two must change
 * together. Assign stores an incoming RK_Value only once its rank, its kind and Accept allow it,
 * and numbers go through m_real, which may point at a cell shared with others. Property lists,
 * component lists, port types and external names live in an Extras block made on first need, so
 * readers must cope with its absence.
 */
#include "zebexp/type.h"

#include "zebexp/names.h"
#include "zebexp/recorder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace {
// Starts at 1: a keeper's 0 means never renewed.
std::atomic<unsigned long> g_cellEpoch{1};
} // namespace

unsigned long zeb::CellEpoch() {
    return g_cellEpoch.load(std::memory_order_relaxed);
}

// Null goes back to the object's own cell. The value is not carried over: the object reads
// whatever the new cell holds. The epoch moves on so that a holder of cell addresses can tell that
// they may be stale.
void RK_VarParamProp::ShareRealCell(double* cell) {
    m_real = cell ? cell : &m_own;
    g_cellEpoch.fetch_add(1, std::memory_order_relaxed);
}

const std::vector<RK_Containable*> RK_Containable::s_noProperties;

RK_Containable::Extras& RK_Containable::MadeExtras() {
    if (!m_extras) m_extras = new Extras;
    return *m_extras;
}

// Unlists itself from its owner, then cuts the link of each property it still owns; a property
// that outlives it would otherwise reach for a destroyed owner in its own destructor.
RK_Containable::~RK_Containable() {
    if (m_owner && m_listed) m_owner->Unregister(this);
    for (RK_Containable* p : Properties())
        if (p->m_owner == this) {
            p->m_owner = nullptr;
            p->m_listed = false;
        }
    delete m_extras;
}

void RK_Containable::SetComponentList(RK_COMPONENTLISTNAME* list) {
    // Clearing a list that was never set makes no Extras block.
    if (list || m_extras) MadeExtras().componentList = list;
}

RK_Containable* RK_Containable::FindProperty(const char* name) const {
    for (RK_Containable* p : Properties())
        if (ZebCompareCI(p->Name(), name) == 0) return p;
    return nullptr;
}

// The nearest list wins: the object's own, then its owner's, and so on up to the root.
RK_COMPONENTLISTNAME* RK_Containable::ComponentList() const {
    for (const RK_Containable* c = this; c; c = c->m_owner)
        if (c->m_extras && c->m_extras->componentList) return c->m_extras->componentList;
    return nullptr;
}

int RK_Containable::Depth() const {
    int d = 0;
    for (const RK_Containable* c = m_owner; c; c = c->m_owner) ++d;
    return d;
}

RK_Containable* RK_Containable::Register(RK_Containable* owner, const char* name,
                                         const char* description, RK_Direction direction) {
    m_name = name ? zeb::Held(name) : "";
    m_description = zeb::Held(description);
    m_direction = direction;
    // Must come before m_owner changes, as the entry sits in the old owner's list. It also clears
    // m_listed, which lets the block below enter the object under the new owner. Registering again
    // with the same owner only renews the texts and direction and keeps the position in the list.
    if (m_owner && m_owner != owner && m_listed) m_owner->Unregister(this);
    m_owner = owner;
    if (owner && !m_listed) {
        owner->MadeExtras().properties.push_back(this);
        m_listed = true;
    }
    return this;
}

// Searched from the end: an array's elements go from the last to the first.
void RK_Containable::Unregister(RK_Containable* property) {
    if (!m_extras) return;
    std::vector<RK_Containable*>& properties = m_extras->properties;
    const auto found = std::find(properties.rbegin(), properties.rend(), property);
    if (found == properties.rend()) return;
    // The base of a reverse iterator lies one past its element, hence the step first: for the last
    // element found.base() is end(), and std::next(found).base() is end() - 1, the element itself.
    properties.erase(std::next(found).base());
    property->m_listed = false;
}

// Marks the properties first and then removes them in one sweep, instead of searching the list for
// each. The sweep relies on listed properties having m_listed set.
void RK_Containable::Unregister(const std::vector<RK_Containable*>& properties) {
    for (RK_Containable* p : properties)
        if (p->m_owner == this) p->m_listed = false;
    if (m_extras)
        std::erase_if(m_extras->properties, [](const RK_Containable* p) { return !p->m_listed; });
}

// Appends at the end, not at the former position, and leaves m_owner as it is.
void RK_Containable::Reinstate(RK_Containable* property) {
    if (property->m_listed) return;
    MadeExtras().properties.push_back(property);
    property->m_listed = true;
}

RK_VarParamProp::RK_VarParamProp(Kind kind) : m_kind(static_cast<std::uint8_t>(kind)) {}

// The number is read through the original's cell, shared or not, and put in the copy's own m_own.
RK_VarParamProp::RK_VarParamProp(const RK_VarParamProp& other)
    : RK_Containable(other), m_kind(other.m_kind), m_user(other.m_user),
      m_computed(other.m_computed), m_context(other.m_context), m_own(*other.m_real) {
    SetText(other.Text());
}

// Writes into the cell this object already uses, so a shared cell stays shared and its other users
// see the new number. m_kind is not assigned.
RK_VarParamProp& RK_VarParamProp::operator=(const RK_VarParamProp& other) {
    if (this != &other) {
        *m_real = *other.m_real;
        SetText(other.Text());
        m_context = other.m_context;
        m_user = other.m_user;
        m_computed = other.m_computed;
    }
    return *this;
}

RK_VarParamProp::~RK_VarParamProp() {
    delete m_text;
}

const TXValue& RK_VarParamProp::Text() const {
    static const TXValue empty;
    return m_text ? *m_text : empty;
}

// An empty string needs no block of its own: Text() answers one.
void RK_VarParamProp::SetText(const TXValue& text) {
    // The caller may pass this object's own block, as Text() returns a reference to it.
    if (&text == m_text) return;
    if (m_text)
        *m_text = text;
    else if (!(text == TXValue()))
        m_text = new TXValue(text);
}

// Returns 1 when the value is stored, 0 when a stronger one stands, and a negative status for
// null, a wrong kind or a refusal by Accept.
int RK_VarParamProp::Assign(RK_Value* value) {
    if (!value) return -1;
    if (zeb::IsRecording())
        zeb::Record("Assign", this, this,
                    {value->kind() == RK_Value::Kind::Text ? value->Text().c_str()
                                                           : std::to_string(value->Real()),
                     std::to_string(value->Context()), std::to_string(value->Number()),
                     std::to_string(value->Flags())});
    // An ordinary value yields to a user's value and to one of higher context; an equal context
    // replaces. With m_context 3, a value of context 2 is passed over and one of context 3 is
    // stored. User and computed values skip this test.
    if (!value->IsUser() && !value->IsComputed()) {
        if (m_user || value->Context() < m_context) return 0;
    }
    const bool textual = ValueKind() == Kind::Text;
    if (textual != (value->kind() == RK_Value::Kind::Text)) return -1;
    // Asked before anything is stored, so a refusal leaves value, flags and context untouched.
    if (int refused = Accept(*value); refused < 0) return refused;
    if (textual)
        SetText(value->Text());
    else
        *m_real = value->Real();
    // A value flagged both user and computed counts as computed. Storing it clears m_user, so
    // ordinary values of sufficient context can replace it again.
    m_user = value->IsUser() && !value->IsComputed();
    m_computed = value->IsComputed();
    if (!m_user) m_context = value->Context();
    ++m_applied;
    return 1;
}

// Skips the rank test and Accept, and resets the context and flags, so an earlier user value no
// longer blocks ordinary assignments.
void RK_VarParamProp::SetSystemDefault(const RK_Value& value) {
    if (value.kind() == RK_Value::Kind::Text)
        SetText(value.Text());
    else
        *m_real = value.Real();
    m_context = kDefaultContext;
    m_user = false;
    m_computed = false;
}

RK_Type* RK_Type::AddProperty(RK_Containable* owner, const char* name, const char* description,
                              RK_Direction direction, bool) {
    if (zeb::IsRecording())
        zeb::Record(
            "AddProperty", owner, this,
            {name ? name : "", description ? description : "(null)", std::to_string(direction)});
    Register(owner, name, description, direction);
    return this;
}

long RK_Type::ExecuteAssignments(int, int) {
    return 0;
}

int RK_Type::JacPattern(int*&, int*&, RK_EquationType**) {
    return 0;
}

RK_Type::RK_Type(const RK_Type& other) : RK_VarParamProp(other) {
    if (other.m_extras) {
        MadeExtras().hostPortType = other.m_extras->hostPortType;
        m_extras->externalsMap = other.m_extras->externalsMap;
    }
}

RK_Type& RK_Type::operator=(const RK_Type& other) {
    RK_VarParamProp::operator=(other);
    // With no Extras on either side there is nothing to copy and no block is made. If only this
    // side has one, its port type falls back to -1 and its map is emptied.
    if (this != &other && (m_extras || other.m_extras)) {
        Extras& extras = MadeExtras();
        extras.hostPortType = other.HostPortTypeValue();
        if (other.m_extras)
            extras.externalsMap = other.m_extras->externalsMap;
        else
            extras.externalsMap.clear();
    }
    return *this;
}

void RK_Type::HostPortType(int type) {
    MadeExtras().hostPortType = type;
}

int RK_Type::HostPortTypeValue() const {
    return m_extras ? m_extras->hostPortType : -1;
}

// Takes names laid end to end, each with its '\0', and an empty name as the end: "a\0b\0c\0d\0"
// maps a to b and c to d. Each call replaces the former map; null just clears it.
void RK_Type::ExternalsMap(const char* pairs) {
    if (!pairs && !m_extras) return;
    std::vector<std::pair<std::string, std::string>>& map = MadeExtras().externalsMap;
    map.clear();
    if (!pairs) return;
    while (*pairs) {
        std::string from = pairs;
        pairs += from.size() + 1;
        if (!*pairs) break; // an unpaired name is ignored
        std::string to = pairs;
        pairs += to.size() + 1;
        map.emplace_back(std::move(from), std::move(to));
    }
}

// The first matching pair wins, in any letter case. The result points into the map or is `name`
// itself, so a mapped name lasts only until the map changes.
const char* RK_Type::MappedExternal(const char* name) const {
    if (!m_extras) return name;
    for (const auto& [from, to] : m_extras->externalsMap)
        if (ZebCompareCI(from.c_str(), name) == 0) return to.c_str();
    return name;
}
