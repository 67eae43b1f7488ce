#pragma once

#include <QString>
#include <algorithm>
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

// A keyword the server reserves, which is never a bare name.
bool IsReserved(const Token& t);

// SQL Server's text of a syntax error (102) that ends a statement too soon,
// near its last token: a keyword as one, a literal never by its text, which
// may be what a user typed. tokens as Tokenize gives them.
QString IncompleteStatementMessage(const std::vector<Token>& tokens);

// Splits T-SQL into tokens; comments are skipped. Raises EDatabaseError on an
// unterminated literal, name or comment, naming its position.
std::vector<Token> Tokenize(const QString& sql);

// A cursor over a statement's tokens for the readers built on them; the End
// token stays under the cursor once reached.
class TokenCursor {
public:
    explicit TokenCursor(const QString& sql) : tokens_(Tokenize(sql)) {}

    const Token& Peek(int ahead = 0) const {
        return tokens_[std::min(pos_ + size_t(ahead), tokens_.size() - 1)];
    }
    const Token& Take() {
        const Token& t = tokens_[pos_];
        if (pos_ + 1 < tokens_.size()) ++pos_;
        return t;
    }
    bool Accept(const char* symbol) {
        if (!Peek().IsSymbol(symbol)) return false;
        Take();
        return true;
    }
    bool AcceptWord(const char* word) {
        if (!Peek().IsWord(word)) return false;
        Take();
        return true;
    }
    // item, item, ...
    template <typename F>
    void CommaList(F item) {
        do
            item();
        while (Accept(","));
    }

protected:
    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

}  // namespace db::tsql
