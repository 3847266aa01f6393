// Lines of a text form, for the messages of the component reader. Internal to the platform library.
#pragma once

#include <string_view>
#include <vector>

namespace vcl::formtext {

// The line (counted from 1) of every object head and every property name of a text form, in the order
// in which ObjectTextToBinary writes them to the stream; the reader counts the same events in the
// stream and so finds the line of whatever it is reading. Meant for a text that ObjectTextToBinary has
// accepted; on anything else it stops where it loses its way and returns what it found so far.
std::vector<int> EventLines(std::string_view text);

} // namespace vcl::formtext
