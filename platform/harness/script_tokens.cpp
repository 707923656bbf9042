#include "platform/harness/script_tokens.h"

namespace ct::script {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The escape at `line[i]` (a backslash) inside quotes: the byte it stands for, with `i`
// on its last character. A backslash that begins no escape is itself.
char unescape(std::string_view line, std::size_t& i) {
  if (i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) return line[++i];
  if (i + 3 < line.size() && line[i + 1] == 'x' && hexDigit(line[i + 2]) >= 0 && hexDigit(line[i + 3]) >= 0) {
    const char byte = char(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3]));
    i += 3;
    return byte;
  }
  return line[i];
}

}  // namespace

std::string tokenize(std::string_view line, std::vector<Token>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (isSpace(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      for (++i;; ++i) {
        if (i >= line.size()) return "the quoted text has no closing quote";
        if (line[i] == '"') break;
        t.text += line[i] == '\\' ? unescape(line, i) : line[i];
      }
      ++i;
      if (i < line.size() && !isSpace(line[i]) && line[i] != '#')
        return "a space must follow the closing quote";
    } else {
      while (i < line.size() && !isSpace(line[i]) && line[i] != '#' && line[i] != '"') t.text += line[i++];
      if (i < line.size() && line[i] == '"') return "a quote inside a word ('" + t.text + "\"')";
    }
    out.push_back(std::move(t));
  }
  return {};
}

}  // namespace ct::script
