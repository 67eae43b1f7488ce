/*
 * Parses an edit mask into a list of positions and uses it to convert text both ways between its
 * stored form and what the edit shows. The constructor does the parsing, reading the separators
 * from the format settings at that moment. EditText and StoredText then walk the runs between
 * literals and pass the pieces through Fitted, so that cutting and padding follow the same side in
 * both directions.
 */
#include "platform/core/EditMask.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"

#include <QStringList>
#include <algorithm>
#include <iterator>

namespace core {

namespace {

using Slot = EditMask::Slot;

struct SlotCode {
    char16_t code;
    Slot slot;
    bool required;
};
constexpr SlotCode SlotCodes[] = {
    {u'0', Slot::Digit, true},          {u'9', Slot::Digit, false},
    {u'#', Slot::DigitOrSign, false},   {u'L', Slot::Letter, true},
    {u'l', Slot::Letter, false},        {u'A', Slot::LetterOrDigit, true},
    {u'a', Slot::LetterOrDigit, false}, {u'C', Slot::Any, true},
    {u'c', Slot::Any, false},
};

QChar Cased(QChar c, EditMask::LetterCase letterCase) {
    switch (letterCase) {
        case EditMask::LetterCase::Upper:
            return c.toUpper();
        case EditMask::LetterCase::Lower:
            return c.toLower();
        case EditMask::LetterCase::Keep:
            break;
    }
    return c;
}

}  // namespace

EditMask::EditMask(const QString& mask) {
    // The mask ends at the first separator that no backslash escapes.
    qsizetype end = 0;
    // A backslash skips two characters, so "\;" does not end the mask. As the last character it
    // steps one past the end, which the min below takes back.
    while (end < mask.size() && mask[end] != u';')
        end += mask[end] == u'\\' ? 2 : 1;
    end = std::min(end, mask.size());
    const QStringList options = mask.mid(end + 1).split(u';');
    if (end < mask.size()) {
        keepsLiterals_ = options[0].trimmed() != u"0";
        if (options.size() > 1 && !options[1].isEmpty()) blank_ = options[1][0];
    }

    LetterCase letterCase = LetterCase::Keep;
    const auto literal = [&](QChar c) {
        positions_.push_back({Slot::Literal, false, c, LetterCase::Keep});
    };
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = mask[i];
        if (c == u'!') {
            // Takes no position of its own and holds for the whole mask, wherever it stands.
            leadingBlanks_ = true;
        } else if (c == u'<' && i + 1 < end && mask[i + 1] == u'>') {
            // This pair has to be tried before a single "<", or it would read as small letters
            // followed by capitals.
            letterCase = LetterCase::Keep;
            ++i;
        } else if (c == u'>' || c == u'<') {
            letterCase = c == u'>' ? LetterCase::Upper : LetterCase::Lower;
        } else if (c == u'\\') {
            if (++i < end) literal(mask[i]);
        } else if (c == u':') {
            literal(FormatSettings().TimeSeparator);
        } else if (c == u'/') {
            literal(FormatSettings().DateSeparator);
        } else if (c == u'_') {
            literal(u' ');
        } else {
            const auto* code = std::find_if(std::begin(SlotCodes), std::end(SlotCodes),
                                            [c](const SlotCode& s) { return s.code == c; });
            if (code == std::end(SlotCodes))
                literal(c);
            else
                positions_.push_back({code->slot, code->required, QChar(), letterCase});
        }
    }
}

std::vector<EditMask::Run> EditMask::Runs() const {
    std::vector<Run> runs;
    const int count = static_cast<int>(positions_.size());
    for (int p = 0; p < count; ++p) {
        if (positions_[p].slot == Slot::Literal) continue;
        const int first = p;
        // Stops on a literal or at the end, so the outer ++p skips nothing but that literal.
        // "00-00" gives [0, 2) and [3, 5).
        while (p < count && positions_[p].slot != Slot::Literal)
            ++p;
        runs.push_back({first, p});
    }
    return runs;
}

// Cuts or pads a piece to exactly the run's width. For a run of two, "123" becomes "12" and "5"
// becomes "5 "; with leading blanks they become "23" and " 5".
QString EditMask::Fitted(const QString& piece, const Run& run) const {
    const int size = run.last - run.first;
    if (piece.size() >= size) return leadingBlanks_ ? piece.right(size) : piece.left(size);
    return leadingBlanks_ ? piece.rightJustified(size) : piece.leftJustified(size);
}

QString EditMask::EditText(const QString& stored) const {
    QString text;
    for (const Position& p : positions_)
        text += p.slot == Slot::Literal ? p.literal : blank_;
    if (stored.isEmpty()) return text;
    const std::vector<Run> runs = Runs();
    const auto place = [&](const QString& characters, int at) {
        for (QChar c : characters)
            text[at++] = c == u' ' ? blank_ : c;
    };
    if (!keepsLiterals_) {
        // Only the typed characters are stored, in the order of the positions.
        int slots = 0;
        for (const Run& run : runs)
            slots += run.last - run.first;
        // One run as wide as all slots together, so the padding falls at an end of the whole text
        // and not of each run: with "99-99;0", a stored "123" shows as "12-3_".
        const QString all = Fitted(stored, {0, slots});
        int at = 0;
        for (const Run& run : runs) {
            place(all.mid(at, run.last - run.first), run.first);
            at += run.last - run.first;
        }
        return text;
    }
    // Each run takes the stored characters up to the literal that follows it.
    qsizetype at = 0;
    int p = 0;
    for (const Run& run : runs) {
        // Steps over a stored literal only where it is present, so text stored without it still
        // fills the next run.
        for (; p < run.first; ++p)
            if (at < stored.size() && stored[at] == positions_[p].literal) ++at;
        qsizetype end = stored.size();
        if (run.last < static_cast<int>(positions_.size()))
            end = stored.indexOf(positions_[run.last].literal, at);
        // The literal does not occur any more: this run takes all that is left.
        if (end < 0) end = stored.size();
        place(Fitted(stored.mid(at, end - at), run), run.first);
        at = end;
        p = run.last;
    }
    return text;
}

QString EditMask::StoredText(const QString& editText) const {
    // A null character means nothing typed, whether the edit holds the mask's blank, a space or no
    // character there at all.
    const auto typed = [&](int p) {
        const QChar c = p < editText.size() ? editText[p] : blank_;
        return c == blank_ || c == u' ' ? QChar() : c;
    };
    bool anyTyped = false;
    for (int p = 0; p < static_cast<int>(positions_.size()); ++p)
        anyTyped = anyTyped || (positions_[p].slot != Slot::Literal && !typed(p).isNull());
    if (!anyTyped) return {};

    QString stored;
    int p = 0;
    for (const Run& run : Runs()) {
        for (; p < run.first; ++p)
            if (keepsLiterals_) stored += positions_[p].literal;
        QString characters;
        for (; p < run.last; ++p)
            if (const QChar c = typed(p); !c.isNull()) characters += c;
        QString fitted = Fitted(characters, run);
        for (int k = 0; k < fitted.size(); ++k) {
            const Position& position = positions_[run.first + k];
            // Checked after the fitting, which closes gaps: for "00" the edit's "_5" becomes "5 ",
            // and the second position fails. The letter case likewise comes from the position
            // where a character lands.
            if (position.required && fitted[k] == u' ')
                throw EDBEditError(
                    QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
            fitted[k] = Cased(fitted[k], position.letterCase);
        }
        stored += fitted;
    }
    // The literals after the last run, which the loop above does not reach.
    for (; p < static_cast<int>(positions_.size()); ++p)
        if (keepsLiterals_) stored += positions_[p].literal;
    return stored;
}

}  // namespace core
