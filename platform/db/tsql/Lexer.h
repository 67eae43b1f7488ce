#pragma once

#include <QString>
#include <vector>

namespace db::tsql {

struct Token {
    enum Kind {
        Word,        // an unquoted identifier or keyword
        QuotedName,  // [name] or "name", quotes removed
        String,      // 'text' or N'text', quotes removed
        Number,
        Parameter,  // :Name, text without ':'
        Variable,   // @name or @@name, text with '@'
        Symbol,     // an operator or punctuation
        End,
    } kind = End;
    QString text;
    int position = 0;  // offset into the statement text
    int length = 0;
    bool unicode = false;  // N'text'

    bool Is(Kind k, const char* t) const;
    bool IsWord(const char* word) const { return Is(Word, word); }  // case-blind
    bool IsSymbol(const char* symbol) const { return Is(Symbol, symbol); }
};

// Splits T-SQL into tokens; comments are skipped. Raises EDatabaseError on an
// unterminated literal, name or comment, naming its position.
std::vector<Token> Tokenize(const QString& sql);

}  // namespace db::tsql
