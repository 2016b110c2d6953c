/*
 * A recursive descent parser with one token of look-ahead. Advance cuts the next token from the
 * script, and Script, Key and Value test it and consume it as they fill the tree. Text makes the
 * replacements only after a token has been cut, so replaced text cannot become a brace, an equals
 * sign or a keyword. The first fault is kept in fault_, which the loops check, and
 * ParseRegistryScript then returns no tree at all.
 */
#include "effectlib/kzorvosurr/platform/registry_script_parser.h"

#include <cstdint>

namespace {

// Quoted is kept apart from Word so that a quoted 'val' or 'NoRemove' is a name and not a keyword.
enum class TokenKind { Word, Quoted, Open, Close, Equals, End };

// The text of a quoted token has its outer quotes removed and doubled ones made single; the line
// is the one the token starts on.
struct Token {
  TokenKind kind;
  std::string text;
  int64_t line;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// A fault is recorded once, with the line it was found on; every step after
// it stops.
class Parser {
 public:
  Parser(std::string_view script, std::span<const RegistryReplacement> replacements)
      : script_(script), replacements_(replacements) {}

  std::optional<std::vector<ScriptRoot>> Script() {
    std::vector<ScriptRoot> roots;
    // Loads the first token; each parsing step after this expects its first token to be current
    // already.
    Advance();
    while (ok() && token_.kind != TokenKind::End) {
      ScriptRoot root{};
      if (!RootName(root.root)) break;
      Advance();
      if (!Expect(TokenKind::Open, "'{' after the root key")) break;
      while (ok() && token_.kind != TokenKind::Close) {
        if (token_.kind == TokenKind::End) {
          Fail("the root key's block has no '}'");
          break;
        }
        // Caught here because Key would take the bare word val as a key name.
        if (IsKeyword("val")) {
          Fail("a value needs a key above it");
          break;
        }
        // The entry is added first and filled in place. The reference stays valid because no
        // sibling is added until Key returns.
        root.keys.emplace_back();
        Key(root.keys.back(), 1);
      }
      if (!ok()) break;
      // Steps over the closing brace, the only token that ends the inner loop without a fault.
      Advance();
      // Each block gets its own entry, even when the same root appears twice, so script order is
      // kept.
      roots.push_back(std::move(root));
    }
    if (!ok()) return std::nullopt;
    return roots;
  }

  const std::string& fault() const { return fault_; }

 private:
  bool ok() const { return fault_.empty(); }

  void Fail(const std::string& what) {
    // Later calls are ignored, so follow-on errors while the parser unwinds don't hide the first.
    // The text starts with "line", so it is never empty and ok() turns false.
    if (ok()) fault_ = "line " + std::to_string(token_.line) + ": " + what;
  }

  bool IsKeyword(std::string_view word) const {
    return token_.kind == TokenKind::Word && SameWord(token_.text, word);
  }

  // Consumes the token when it matches and otherwise leaves it current, so the fault names its
  // line.
  bool Expect(TokenKind kind, const char* what) {
    if (token_.kind != kind) {
      Fail(std::string("expected ") + what);
      return false;
    }
    Advance();
    return true;
  }

  // Tests the current token without consuming it; Script advances past it.
  bool RootName(RegistryRoot& root) {
    struct Named {
      const char* shortName;
      const char* longName;
      RegistryRoot root;
    };
    static constexpr Named kRoots[] = {
        {"HKCR", "HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
        {"HKCU", "HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
        {"HKLM", "HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine}};
    for (const Named& named : kRoots) {
      if (IsKeyword(named.shortName) || IsKeyword(named.longName)) {
        root = named.root;
        return true;
      }
    }
    Fail("expected a root key such as HKCR");
    return false;
  }

  // key = [NoRemove | ForceRemove] name ["=" s text] ["{" {key | value} "}"]
  void Key(ScriptKey& key, int depth) {
    // Bounds the recursion here and in later walks of the tree. Top-level keys have depth 1, so
    // depth 32 is accepted and 33 is a fault.
    if (depth > MaxRegistryScriptDepth) {
      Fail("keys nested too deeply");
      return;
    }
    if (IsKeyword("NoRemove")) {
      key.rule = ScriptKeyRule::NoRemove;
      Advance();
    } else if (IsKeyword("ForceRemove")) {
      key.rule = ScriptKeyRule::ForceRemove;
      Advance();
    }
    // The name is checked after its replacements, so a backslash or an empty text brought in by
    // one is caught as well.
    if (!Text(key.name, "a key name") || !ValidKeyName(key.name)) return;
    if (token_.kind == TokenKind::Equals) {
      Advance();
      // Set before the text is read, so "= s ''" gives an empty default value, which differs from
      // having none.
      key.defaultData.emplace();
      if (!StringData(*key.defaultData)) return;
    }
    // A key without a block ends here, and the current token belongs to the caller.
    if (token_.kind != TokenKind::Open) return;
    Advance();
    while (ok() && token_.kind != TokenKind::Close) {
      if (token_.kind == TokenKind::End) {
        Fail("the block of key '" + key.name + "' has no '}'");
        return;
      }
      if (IsKeyword("val")) {
        Advance();
        key.values.emplace_back();
        Value(key.values.back());
      } else {
        key.keys.emplace_back();
        Key(key.keys.back(), depth + 1);
      }
    }
    // After a fault there may be no closing brace to step over.
    if (ok()) Advance();
  }

  // value = val name "=" s text, after "val"
  void Value(ScriptValue& value) {
    if (!Text(value.name, "a value name")) return;
    // The empty name would address the default value, which is written with "=" after the key name
    // instead.
    if (value.name.empty()) {
      Fail("a named value needs a name");
      return;
    }
    if (!Expect(TokenKind::Equals, "'=' after the value name")) return;
    StringData(value.data);
  }

  // "s" text: the only value type the scripts use.
  bool StringData(std::string& data) {
    if (!IsKeyword("s")) {
      Fail("expected the string type 's'");
      return false;
    }
    Advance();
    return Text(data, "the text of a string value");
  }

  bool ValidKeyName(const std::string& name) {
    if (name.empty()) {
      Fail("a key name may not be empty");
      return false;
    }
    if (name.find('\\') != std::string::npos) {
      Fail("a key name may not hold a backslash: '" + name + "'");
      return false;
    }
    return true;
  }

  // A bare word or a quoted string, replacements made.
  bool Text(std::string& out, const char* what) {
    if (token_.kind != TokenKind::Word && token_.kind != TokenKind::Quoted) {
      Fail(std::string("expected ") + what);
      return false;
    }
    // Runs before Advance, which overwrites the token's text and would give a fault a later line.
    if (!Replace(token_.text, out)) return false;
    Advance();
    return true;
  }

  // For "a%%b%X%" with X given as 1, "a" is copied, the empty name between the first two signs
  // adds "%", "b" is copied and X adds "1": the result is "a%b1".
  bool Replace(std::string_view text, std::string& out) {
    out.clear();
    while (!text.empty()) {
      const std::size_t open = text.find('%');
      out.append(text.substr(0, open));
      if (open == std::string_view::npos) break;
      const std::size_t close = text.find('%', open + 1);
      if (close == std::string_view::npos) {
        Fail("a '%' without its closing '%'");
        return false;
      }
      const std::string_view name = text.substr(open + 1, close - open - 1);
      if (name.empty()) {
        out.push_back('%');
      } else {
        const RegistryReplacement* found = nullptr;
        for (const RegistryReplacement& r : replacements_) {
          // Names match with regard to case. The loop runs on after a match, so the last of
          // several equal names wins.
          if (r.name == name) found = &r;
        }
        if (found == nullptr) {
          Fail("no replacement for %" + std::string(name) + "%");
          return false;
        }
        out.append(found->text);
      }
      // Continues behind the closing sign, so inserted text isn't searched for further
      // replacements.
      text.remove_prefix(close + 1);
    }
    return true;
  }

  void Advance() {
    while (pos_ < script_.size() && IsSpace(script_[pos_])) {
      if (script_[pos_] == '\n') ++line_;
      ++pos_;
    }
    // Taken after the white space is skipped, so it is the token's own line.
    token_.line = line_;
    token_.text.clear();
    if (pos_ == script_.size()) {
      token_.kind = TokenKind::End;
      return;
    }
    if (script_[pos_] == '\'') {
      Quoted();
      return;
    }
    // A bare word runs to white space or a quote, so "{", "}" and "=" count as such only when they
    // stand alone: "a=b" is one word.
    const std::size_t start = pos_;
    while (pos_ < script_.size() && !IsSpace(script_[pos_]) && script_[pos_] != '\'') ++pos_;
    token_.text.assign(script_.substr(start, pos_ - start));
    if (token_.text == "{") {
      token_.kind = TokenKind::Open;
    } else if (token_.text == "}") {
      token_.kind = TokenKind::Close;
    } else if (token_.text == "=") {
      token_.kind = TokenKind::Equals;
    } else {
      token_.kind = TokenKind::Word;
    }
  }

  void Quoted() {
    token_.kind = TokenKind::Quoted;
    ++pos_;
    while (true) {
      if (pos_ == script_.size()) {
        // End makes the parsing steps stop, as no more tokens can follow. The fault carries the
        // line of the opening quote.
        token_.kind = TokenKind::End;
        Fail("a quoted string without its closing quote");
        return;
      }
      const char c = script_[pos_++];
      if (c == '\'') {
        // A doubled quote is one quote of the text: 'it''s' reads as it's.
        if (pos_ < script_.size() && script_[pos_] == '\'') {
          token_.text.push_back('\'');
          ++pos_;
          continue;
        }
        return;
      }
      // Quoted text may span lines, which must be counted for later faults.
      if (c == '\n') ++line_;
      token_.text.push_back(c);
    }
  }

  std::string_view script_;
  std::span<const RegistryReplacement> replacements_;
  std::size_t pos_ = 0;
  int64_t line_ = 1;
  // Only a starting state; Script replaces it before looking at it.
  Token token_{TokenKind::End, {}, 1};
  std::string fault_;
};

}  // namespace

// The tree owns its strings, so script and replacements need to live only for this call. *error is
// left alone on success.
std::optional<std::vector<ScriptRoot>> ParseRegistryScript(
    std::string_view script, std::span<const RegistryReplacement> replacements,
    std::string* error) {
  Parser parser(script, replacements);
  auto roots = parser.Script();
  if (!roots && error != nullptr) *error = parser.fault();
  return roots;
}
