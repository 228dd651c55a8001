/*
 * Appends each error text to a list that fixtures clear themselves.
 */
#include "tests/support/message_box_double.h"

#include "platform/message_box.h"

std::vector<std::string> shownBoxes;

void showErrorBox(const char* text)
{
    shownBoxes.emplace_back(text);
}
