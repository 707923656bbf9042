#pragma once
// Splits one script line into words and quoted texts (private to the script parser).

#include <string>
#include <string_view>
#include <vector>

namespace ct::script {

struct Token {
  std::string text;
  bool quoted = false;  // written in double quotes (may hold spaces and '#')
};

// Words are separated by spaces or tabs; `#` outside quotes ends the line. Inside
// quotes, \" is a quote, \\ a backslash and \xNN the byte of two hex digits (any other
// backslash is itself). Returns an error message, or empty.
std::string tokenize(std::string_view line, std::vector<Token>& out);

}  // namespace ct::script
