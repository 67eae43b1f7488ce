/*
 * Turns XML into XmlNode trees in two ways: a hand-written recursive scanner over decoded text,
 * and a walk over Qt's stream reader. In the scanner one cursor, i_, moves forward while Document,
 * Element and Content hand it on, and bindings_ holds the namespace declarations in scope. No step
 * backtracks: the first false ends the whole read and the half-built tree is dropped. Both ways
 * clear an element's text once it has children, so their callers see the same shape.
 */
#include "platform/soap/XmlNode.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <QXmlStreamReader>

namespace soap {

namespace {

const QString xmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");
const QString xmlnsNamespace = QStringLiteral("http://www.w3.org/2000/xmlns/");

// Carriage returns never reach these: they are line feeds by then.
bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}
// Names are ASCII here; any other name is left to the general reader.
bool IsNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
bool IsNameChar(char16_t c) {
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}
// Works on single UTF-16 units, so either half of a surrogate pair passes; below the blank only
// tab and line feed do.
bool IsTextChar(char16_t c) {
    return c >= u' ' ? c < 0xFFFE : c == u'\t' || c == u'\n';
}
// -1 for a character that is not a digit of that base.
int DigitValue(char16_t c, int base) {
    const int value = c >= u'0' && c <= u'9'   ? c - u'0'
                      : c >= u'a' && c <= u'f' ? c - u'a' + 10
                      : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                               : -1;
    // A hexadecimal letter in base 10 is caught here: 'f' gives 15, which is not below 10, and
    // becomes -1.
    return value < base ? value : -1;
}
// Takes whole code points, as character references give them, so the surrogate range is left out.
// Carriage return is allowed because a reference can still produce one.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Each step answers false where the document leaves the plain form.
class Scanner {
public:
    // Keeps only a view of the text, and the names it reads are views too, so the text must
    // outlive the scanner.
    explicit Scanner(QStringView text) : s_(text), c_(text.utf16()), n_(text.size()) {}

    std::optional<XmlNode> Document() {
        // The space after "<?xml" is checked so that a target such as "<?xml-stylesheet" is not
        // read as a declaration; Element then refuses it at the question mark.
        if (s_.startsWith(u"<?xml") && n_ > 5 && IsSpace(c_[5]) && !Declaration())
            return std::nullopt;
        XmlNode root;
        // After the root only space and comments may follow, so a second root element leaves i_
        // short of n_ and the answer is null.
        if (!Misc() || !At(u'<') || !Element(root) || !Misc() || i_ != n_) return std::nullopt;
        return root;
    }

private:
    struct Binding {
        QStringView prefix;  // empty for the default namespace
        QString uri;
    };
    // A name and its parts either side of the colon; no prefix without one.
    struct Name {
        QStringView whole;
        QStringView prefix;
        QStringView local;
    };
    struct Attribute {
        Name name;
        QString value;
        // Stays empty for an attribute without a prefix and for a namespace declaration.
        QString uri;
    };

    bool At(char16_t c) const { return i_ < n_ && c_[i_] == c; }
    bool AtPair(char16_t first, char16_t second) const {
        return i_ + 1 < n_ && c_[i_] == first && c_[i_ + 1] == second;
    }
    bool AtText(QStringView text) const { return s_.sliced(i_).startsWith(text); }
    bool Eat(char16_t c) {
        if (!At(c)) return false;
        ++i_;
        return true;
    }
    bool SkipSpaces() {
        const qsizetype start = i_;
        while (i_ < n_ && IsSpace(c_[i_]))
            ++i_;
        return i_ > start;
    }

    // Space and comments.
    bool Misc() {
        for (SkipSpaces(); AtText(u"<!--"); SkipSpaces())
            if (!Comment()) return false;
        return true;
    }

    bool Comment() {
        // The first double hyphen after the opening must be the one that closes the comment, as
        // XML allows none inside: "<!-- a -- b -->" is refused.
        const qsizetype end = s_.indexOf(u"--", i_ + 4);
        if (end < 0 || end + 2 >= n_ || c_[end + 2] != u'>') return false;
        for (qsizetype k = i_ + 4; k < end; ++k)
            if (!IsTextChar(c_[k])) return false;
        i_ = end + 3;
        return true;
    }

    // Version 1.0, then the encoding UTF-8 and standalone, each at most once.
    bool Declaration() {
        i_ = 5;
        int stage = 0;  // the last of version, encoding, standalone read
        while (true) {
            const bool spaced = SkipSpaces();
            if (AtText(u"?>")) {
                i_ += 2;
                // The version has to come first, so any stage above 0 means that it was read.
                return stage > 0;
            }
            Name name;
            if (!spaced || !ReadName(name)) return false;
            SkipSpaces();
            if (!Eat(u'=')) return false;
            SkipSpaces();
            QString value;
            if (!Value(value)) return false;
            const int next = name.whole == u"version"      ? 1
                             : name.whole == u"encoding"   ? 2
                             : name.whole == u"standalone" ? 3
                                                           : 0;
            const bool allowed = next == 1   ? value == u"1.0"
                                 : next == 2 ? value.compare(u"utf-8", Qt::CaseInsensitive) == 0
                                             : value == u"yes" || value == u"no";
            // Stages must rise. After version (1) and standalone (3), an encoding (2) fails
            // because 2 <= 3; a repeated name fails the same way, and an unknown one, 0, is never
            // above the stage.
            if (next <= stage || (stage == 0 && next != 1) || !allowed) return false;
            stage = next;
        }
    }

    // A name with at most one prefix.
    bool ReadName(Name& name) {
        const qsizetype start = i_;
        if (i_ >= n_ || !IsNameStart(c_[i_])) return false;
        qsizetype colon = -1;
        for (++i_; i_ < n_; ++i_) {
            // Only the first colon with a name start behind it divides the name: "soap:Body" gives
            // prefix "soap" and local "Body".
            if (c_[i_] == u':' && colon < 0 && i_ + 1 < n_ && IsNameStart(c_[i_ + 1]))
                colon = i_;
            else if (!IsNameChar(c_[i_]))
                break;
        }
        // The loop stops on a second colon, as in "a:b:c", or on a trailing one, as in "a:";
        // neither is a name here.
        if (At(u':')) return false;
        name.whole = s_.sliced(start, i_ - start);
        name.prefix = colon < 0 ? QStringView() : s_.sliced(start, colon - start);
        name.local = colon < 0 ? name.whole : s_.sliced(colon + 1, i_ - colon - 1);
        return true;
    }

    // A quoted attribute value; white space other than blanks would be
    // normalised, and is left to the general reader.
    bool Value(QString& value) {
        if (!At(u'"') && !At(u'\'')) return false;
        const char16_t quote = c_[i_++];
        // Marks the first character not yet copied, so plain stretches are appended whole and only
        // references break them up.
        qsizetype run = i_;
        while (i_ < n_ && c_[i_] != quote) {
            const char16_t c = c_[i_];
            if (c == u'&') {
                value.append(s_.sliced(run, i_ - run));
                if (!Reference(value)) return false;
                // The blank is the lowest character let through, which refuses the tab and line
                // feed that IsTextChar would accept.
                run = i_;
            } else if (c == u'<' || c < u' ' || !IsTextChar(c)) {
                return false;
            } else {
                ++i_;
            }
        }
        if (i_ >= n_) return false;
        value.append(s_.sliced(run, i_ - run));
        ++i_;
        return true;
    }

    bool Reference(QString& text) {
        const qsizetype end = s_.indexOf(u';', i_);
        // Ten is enough for the highest character in either base: in "&#x10FFFF;" and "&#1114111;"
        // the semicolon stands 9 after the ampersand. References padded with more zeros are
        // refused.
        if (end < 0 || end - i_ > 10) return false;
        const QStringView body = s_.sliced(i_ + 1, end - i_ - 1);
        i_ = end + 1;
        if (body == u"lt") {
            text += u'<';
        } else if (body == u"gt") {
            text += u'>';
        } else if (body == u"amp") {
            text += u'&';
        } else if (body == u"quot") {
            text += u'"';
        } else if (body == u"apos") {
            text += u'\'';
        } else if (body.startsWith(u'#')) {
            const bool hex = body.startsWith(u"#x");
            const QStringView digits = body.sliced(hex ? 2 : 1);
            char32_t code = 0;
            for (const QChar digit : digits) {
                const int value = DigitValue(digit.unicode(), hex ? 16 : 10);
                // The range is tested before each multiplication, so code is at most 0x10FFFF
                // times 16 plus 15 and cannot overflow 32 bits. For "#x41" it goes 0, 4, 65, which
                // is 'A'.
                if (value < 0 || code > 0x10FFFF) return false;
                code = code * (hex ? 16 : 10) + static_cast<char32_t>(value);
            }
            if (digits.isEmpty() || !IsXmlChar(code)) return false;
            const auto characters = QChar::fromUcs4(code);
            // One or two UTF-16 units, appended as data: "&#60;" adds a '<' that is never scanned
            // as markup.
            text.append(QStringView(characters));
        } else {
            return false;
        }
        return true;
    }

    // The namespace a prefix stands for; null when none is declared.
    const QString* Resolve(QStringView prefix) const {
        // Searched from the back so that the innermost declaration of a prefix wins. The pointer
        // answered looks into bindings_ and holds only until that vector changes, so callers copy
        // the string at once.
        for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it)
            if (it->prefix == prefix) return &it->uri;
        static const QString none;
        return prefix.isEmpty() ? &none : nullptr;
    }

    // The reader stands on the start tag's '<'.
    bool Element(XmlNode& node) {
        ++i_;
        Name name;
        if (!ReadName(name)) return false;
        // The number of declarations made by the enclosing elements; cutting bindings_ back to it
        // ends this element's scope.
        const size_t scope = bindings_.size();
        QVarLengthArray<Attribute, 4> attributes;
        bool empty = false;
        while (true) {
            // Space is required before an attribute but not before the end of the tag, so it is
            // noted here and tested only further down.
            const bool spaced = SkipSpaces();
            if (Eat(u'>')) break;
            if (Eat(u'/')) {
                if (!Eat(u'>')) return false;
                empty = true;
                break;
            }
            Attribute attribute;
            if (!spaced || !ReadName(attribute.name)) return false;
            SkipSpaces();
            if (!Eat(u'=')) return false;
            SkipSpaces();
            if (!Value(attribute.value)) return false;
            const bool declares =
                attribute.name.whole == u"xmlns" || attribute.name.prefix == u"xmlns";
            if (declares) {
                // Only the reserved prefixes may stand for the reserved namespaces.
                const QStringView prefix =
                    attribute.name.prefix.isEmpty() ? QStringView() : attribute.name.local;
                if ((!prefix.isEmpty() && attribute.value.isEmpty()) || prefix == u"xml" ||
                    prefix == u"xmlns" || attribute.value == xmlNamespace ||
                    attribute.value == xmlnsNamespace)
                    return false;
                // The prefix is a view of the document text, not of the attribute, so it stays
                // valid when the attribute is moved away.
                bindings_.push_back({prefix, attribute.value});
            }
            for (const Attribute& earlier : attributes)
                if (earlier.name.whole == attribute.name.whole) return false;
            attributes.push_back(std::move(attribute));
        }

        // Prefixes are resolved only after the whole tag is read, because a declaration may stand
        // behind the names that use it, as in <p:a p:x="1" xmlns:p="urn:p">.
        const QString* uri = Resolve(name.prefix);
        if (!uri) return false;
        node.name = name.local.toString();
        node.namespaceUri = *uri;
        for (Attribute& attribute : attributes) {
            const QStringView prefix = attribute.name.prefix;
            // The default namespace does not apply to attributes, so those without a prefix are
            // not resolved.
            if (prefix.isEmpty() || prefix == u"xmlns") continue;
            if (prefix == u"xml") {
                attribute.uri = xmlNamespace;
            } else {
                const QString* attributeUri = Resolve(prefix);
                if (!attributeUri) return false;
                attribute.uri = *attributeUri;
            }
        }
        // Two differently written names can still be one attribute: with p and q bound to the same
        // namespace, p:x and q:x clash. The earlier check compares only the names as written.
        for (qsizetype a = 0; a < attributes.size(); ++a) {
            const Attribute& attribute = attributes[a];
            if (attribute.uri.isEmpty()) continue;
            for (qsizetype b = 0; b < a; ++b)
                if (attributes[b].uri == attribute.uri &&
                    attributes[b].name.local == attribute.name.local)
                    return false;
            // Only the literal "true" counts; "1" leaves nil false, as it does in ReadXmlElement.
            // Other attributes are checked and then dropped.
            if (attribute.uri == instanceNamespace && attribute.name.local == u"nil")
                node.nil = attribute.value == u"true";
        }

        // The name is passed on with its prefix, since the end tag must repeat it as written.
        const bool read = empty || Content(node, name.whole);
        bindings_.resize(scope);
        return read;
    }

    // Up to and with the end tag of the element of that name.
    bool Content(XmlNode& node, QStringView name) {
        while (i_ < n_) {
            const char16_t c = c_[i_];
            if (c == u'&') {
                if (!Reference(node.text)) return false;
            } else if (c != u'<') {
                const qsizetype run = i_;
                // The end of the document is treated as a '<', which ends the run without reading
                // past the text; the outer loop then ends too and the answer is false.
                for (char16_t t = c; t != u'<' && t != u'&'; t = i_ < n_ ? c_[i_] : u'<') {
                    // XML does not allow "]]>" in ordinary text, so it is refused outside a CDATA
                    // section.
                    if (!IsTextChar(t) || (t == u']' && AtText(u"]]>"))) return false;
                    ++i_;
                }
                node.text.append(s_.sliced(run, i_ - run));
            } else if (AtPair(u'<', u'/')) {
                i_ += 2;
                Name end;
                if (!ReadName(end) || end.whole != name) return false;
                SkipSpaces();
                if (!Eat(u'>')) return false;
                if (!node.children.empty()) node.text.clear();
                return true;
            } else if (!AtPair(u'<', u'!')) {
                // The child is filled in place. While it is read only its own vector of children
                // grows, so the reference to it stays valid.
                node.children.emplace_back();
                if (!Element(node.children.back())) return false;
            } else if (AtText(u"<!--")) {
                if (!Comment()) return false;
            } else if (AtText(u"<![CDATA[")) {
                const qsizetype end = s_.indexOf(u"]]>", i_ + 9);
                if (end < 0) return false;
                for (qsizetype k = i_ + 9; k < end; ++k)
                    if (!IsTextChar(c_[k])) return false;
                // Copied as it stands: inside CDATA neither '&' nor '<' has a meaning.
                node.text.append(s_.sliced(i_ + 9, end - i_ - 9));
                i_ = end + 3;
            } else {
                return false;
            }
        }
        // The text ran out before the end tag.
        return false;
    }

    QStringView s_;
    const char16_t* c_;  // s_'s characters
    qsizetype n_;
    qsizetype i_ = 0;
    // Outermost first; an element's own declarations are at the back while its content is read.
    std::vector<Binding> bindings_;
};

}  // namespace

std::optional<XmlNode> ReadPlainXml(const QByteArray& document) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError has an answer only after
    // this line.
    QString text = decoder.decode(document);
    if (decoder.hasError()) return std::nullopt;
    // Line breaks become line feeds before anything is read, as XML has it.
    if (document.contains('\r'))
        text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n")).replace(u'\r', u'\n');
    // Pairs of carriage return and line feed were replaced before single returns; the other way
    // round each pair would give two line feeds.
    return Scanner(text).Document();
}

XmlNode ReadXmlElement(QXmlStreamReader& reader) {
    XmlNode node;
    node.name = reader.name().toString();
    node.namespaceUri = reader.namespaceUri().toString();
    // Read before the loop, because the attributes belong to the start tag and the first readNext
    // moves past it.
    node.nil =
        reader.attributes().value(instanceNamespace, QLatin1String("nil")) == QLatin1String("true");
    // Each recursive call consumes its child's end tag, so the first end tag met here is this
    // element's own. On a reader error the loop stops and the part read so far is returned; the
    // error stays in the reader for the caller to check.
    while (reader.readNext() != QXmlStreamReader::Invalid) {
        if (reader.isCharacters())
            node.text += reader.text();
        else if (reader.isStartElement())
            node.children.push_back(ReadXmlElement(reader));
        else if (reader.isEndElement())
            break;
    }
    // Between children there is only layout.
    if (!node.children.empty()) node.text.clear();
    return node;
}

}  // namespace soap
