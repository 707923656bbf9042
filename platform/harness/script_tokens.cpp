/*
 * Scans a line once from left to right, stepping over blanks and appending each finished word or
 * quoted text to the caller's vector. After an error, the tokens before the fault stay in it.
 */
#include "platform/harness/script_tokens.h"

namespace ct::script {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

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
        // Stepping over the backslash keeps an escaped quote from ending the text. Before any
        // other character a backslash stands for itself.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
        t.text += line[i];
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
