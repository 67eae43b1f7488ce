#pragma once

#include <QChar>
#include <QString>
#include <vector>

namespace core {

// An edit mask in the runtime library's language, "mask;literals;blank":
//   0 a digit, 9 a digit or nothing, # a digit, sign or nothing,
//   L a letter, l a letter or nothing, A a letter or digit, a the same or
//   nothing, C any character, c any character or nothing;
//   > capitals and < small letters for what follows, <> neither;
//   ! the blanks of characters left out go in front (else at the end);
//   \ makes the next character a literal; : and / are the time and date
//   separators of the format settings; _ is a blank; anything else a literal.
// The second part "0" leaves the literals out of the stored text (any other
// value, or none, keeps them); the third is the character that shows where
// nothing is typed ("_" when none).
class EditMask {
public:
    enum class Slot { Literal, Digit, DigitOrSign, Letter, LetterOrDigit, Any };
    enum class LetterCase { Keep, Upper, Lower };
    struct Position {
        Slot slot = Slot::Literal;
        bool required = false;
        QChar literal;  // the character of a literal
        LetterCase letterCase = LetterCase::Keep;
    };

    EditMask() = default;
    explicit EditMask(const QString& mask);

    bool IsEmpty() const { return positions_.empty(); }
    // One position for each character of the edit's text.
    const std::vector<Position>& Positions() const { return positions_; }
    bool LeadingBlanks() const { return leadingBlanks_; }
    bool KeepsLiterals() const { return keepsLiterals_; }
    QChar Blank() const { return blank_; }

    // What the edit shows of a stored text: the literals in place, the
    // characters between them (a stored blank is nothing typed) in their
    // places, and the mask's blank where none is.
    QString EditText(const QString& stored) const;
    // The stored form of the edit's text: empty when nothing is typed, else
    // the characters of each run between literals moved to its end (with !)
    // or start, blanks for the rest, and the literals when kept. A required
    // position left blank raises EDBEditError.
    QString StoredText(const QString& editText) const;

private:
    // The runs of character positions between literals, as [first, last).
    struct Run {
        int first;
        int last;
    };
    std::vector<Run> Runs() const;
    QString Fitted(const QString& piece, const Run& run) const;

    std::vector<Position> positions_;
    bool leadingBlanks_ = false;
    bool keepsLiterals_ = true;
    QChar blank_ = u'_';
};

}  // namespace core
