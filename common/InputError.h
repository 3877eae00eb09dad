#pragma once

#include "common/Error.h"

namespace quintavio {

// Input the user typed that cannot be read (a date, a wheel, an option): the message says
// what was typed and what is wanted. The command line ends with status 2 on it.
class InputError : public Error
{
public:
    using Error::Error;
};

} // namespace quintavio
