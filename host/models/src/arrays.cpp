#include "brenik/arrays.h"

// Keys are kept by RK_BASE as one text per dimension, in the order the sets were bound; an
// integer index is keyed by its decimal text, as RK_BASE keys the elements of an integer set.

void RK_BASE_II::SetDim(RK_SetBase& first, RK_SetBase& second) {
    Bind({&first, &second});
}
RK_Type* RK_BASE_II::Find(int first, int second) const {
    return FindKey({KeyText(first), KeyText(second)});
}

void RK_BASE_IS::SetDim(RK_SetBase& first, RK_SetBase& second) {
    Bind({&first, &second});
}
RK_Type* RK_BASE_IS::Find(int first, const char* second) const {
    return FindKey({KeyText(first), KeyText(second)});
}

void RK_BASE_SI::SetDim(RK_SetBase& first, RK_SetBase& second) {
    Bind({&first, &second});
}
RK_Type* RK_BASE_SI::Find(const char* first, int second) const {
    return FindKey({KeyText(first), KeyText(second)});
}

void RK_BASE_SS::SetDim(RK_SetBase& first, RK_SetBase& second) {
    Bind({&first, &second});
}
RK_Type* RK_BASE_SS::Find(const char* first, const char* second) const {
    return FindKey({KeyText(first), KeyText(second)});
}

void RK_BASE_SIS::SetDim(RK_SetBase& first, RK_SetBase& second, RK_SetBase& third) {
    Bind({&first, &second, &third});
}
RK_Type* RK_BASE_SIS::Find(const char* first, int second, const char* third) const {
    return FindKey({KeyText(first), KeyText(second), KeyText(third)});
}
