#include "os.h"

namespace zorv::os {

namespace {
System *substitute = nullptr;
}

System &current()
{
    return substitute ? *substitute : native();
}

Substitute::Substitute(System &replacement) : previous_(substitute)
{
    substitute = &replacement;
}

Substitute::~Substitute()
{
    substitute = previous_;
}

} // namespace zorv::os
