// Rows of a table of test cases carry a name: gtest prints it for the row and
// names the row's instance after it (with testing::PrintToStringParamName).
#pragma once

#include <ostream>

struct NamedCase {
    const char* name;
};

inline std::ostream& operator<<(std::ostream& out, const NamedCase& row)
{
    return out << row.name;
}
