/*
 * Reads T-SQL text into ast statements by recursive descent. A Parser holds the tokens of one text
 * and a cursor that moves forward; Batch calls StatementAt until the end, and the methods under it
 * take the tokens of one construct and leave the cursor on the token after it. Expressions pass
 * from Or through And, Not, Predicate, Additive, Multiplicative and Unary down to Primary, so call
 * depth sets precedence. Text that breaks the grammar raises a syntax error, while a known but
 * unhandled construct is refused by name through Unsupported. Names are not looked up in a
 * catalogue here.
 */
#include "platform/db/tsql/Parser.h"

#include "platform/core/Exceptions.h"
#include "platform/db/tsql/Lexer.h"

namespace db::tsql {

using namespace ast;

namespace {

// SQL Server's number for a syntax error.
constexpr int kSyntaxError = 102;

// These words also end the statement before them, so DROP TABLE A SELECT 1 is two statements
// without a ';'. StatementAt has a branch for each, and a new entry needs one too.
const char* const kStatementStarts[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP"};
// Refused by name in StatementAt. AtStatementEnd reads the list as well, so in DROP TABLE A SET
// ... the DROP ends normally and the error names SET.
const char* const kUnsupportedStatements[] = {
    "SET",      "IF",    "EXEC",       "EXECUTE",   "DECLARE", "BEGIN", "WHILE",  "RETURN",
    "TRUNCATE", "ALTER", "UPDATETEXT", "WRITETEXT", "MERGE",   "PRINT", "COMMIT", "ROLLBACK"};
// After INSERT INTO T, a parenthesis opening with one of these is read as hints and not as the
// column list, so adding a word here changes how such statements parse.
const char* const kHints[] = {"NOLOCK",   "READUNCOMMITTED", "ROWLOCK",  "UPDLOCK",
                              "HOLDLOCK", "READCOMMITTED",   "READPAST", "TABLOCK"};

class Parser : private TokenCursor {
public:
    // One object serves one call of Batch, TypeOnly or TableOnly, as the cursor does not go back.
    explicit Parser(const QString& sql) : TokenCursor(sql) {}

    std::vector<Statement> Batch() {
        std::vector<Statement> batch;
        while (Peek().kind != Token::End) {
            // Taken before StatementAt moves the cursor; SplitBatch cuts the text at these
            // offsets.
            const int position = Peek().position;
            batch.push_back(StatementAt());
            batch.back().position = position;
            // Several ';' in a row are passed over here, but one before the first statement is a
            // syntax error.
            while (Accept(";")) {
            }
        }
        // Text of nothing but blanks and comments ends up here, since the tokenizer skips both.
        if (batch.empty())
            throw EDatabaseError(QStringLiteral("The statement is empty"), kSyntaxError);
        return batch;
    }

    TypeInfo TypeOnly() {
        // A type standing alone follows the rule for casts, so varchar without a length is 30.
        TypeInfo t = Type(false);
        if (Peek().kind != Token::End) Fail();
        return t;
    }

    TableName TableOnly() {
        TableName t = TableRef();
        if (Peek().kind != Token::End) Fail();
        return t;
    }

private:
    // --- tokens ---
    void Expect(const char* symbol) {
        if (!Accept(symbol)) Fail();
    }
    void ExpectWord(const char* word) {
        if (!AcceptWord(word)) Fail();
    }
    [[noreturn]] void Fail() const { FailAt(Peek()); }
    // Takes the token to blame, which need not be the one under the cursor: NameOrCall points back
    // at an earlier dot.
    [[noreturn]] void FailAt(const Token& t) const {
        if (t.kind == Token::End)
            throw EDatabaseError(IncompleteStatementMessage(tokens_), kSyntaxError);
        // A literal may hold what a user typed, which no error report carries.
        const bool literal = t.kind == Token::String || t.kind == Token::Number;
        // Both values go into one arg call, so a %2 inside a quoted name is not taken for a place
        // marker. Offsets start at 0 and reported positions at 1.
        throw EDatabaseError(
            QStringLiteral("Incorrect syntax near %1 at position %2")
                .arg(literal ? QStringLiteral("a literal") : u'\'' + t.text + u'\'',
                     QString::number(t.position + 1)),
            kSyntaxError);
    }
    // Reports the position of the token under the cursor, so callers peek at the offending word
    // and leave it untaken. Unlike Fail, it passes no syntax error number.
    [[noreturn]] void Unsupported(const QString& construct) const {
        throw EDatabaseError(QStringLiteral("%1 is not supported (position %2)")
                                 .arg(construct, QString::number(Peek().position + 1)));
    }

    QString Name() {
        // Quoting lifts the ban on reserved words: [Order] is a name, a bare Order is not. The
        // reference stays good after Take, because tokens_ is not changed while parsing.
        const Token& t = Peek();
        if (t.kind == Token::QuotedName || (t.kind == Token::Word && !IsReserved(t)))
            return Take().text;
        Fail();
    }

    // --- statements ---
    Statement StatementAt() {
        const Token& t = Peek();
        for (const char* word : kUnsupportedStatements)
            if (t.IsWord(word))
                Unsupported(QStringLiteral("The statement %1").arg(t.text.toUpper()));
        Statement s;
        // A call is closed by its own '}', so it returns without the check in AtStatementEnd.
        if (t.IsSymbol("{")) return Call(std::move(s));
        if (AcceptWord("SELECT")) {
            s.kind = Statement::Select;
            s.select = SelectBody();
        } else if (AcceptWord("INSERT")) {
            Insert(s);
        } else if (AcceptWord("UPDATE")) {
            Update(s);
        } else if (AcceptWord("DELETE")) {
            s.kind = Statement::Delete;
            AcceptWord("FROM");
            s.table = TableRef();
            SkipHints();
            // A second FROM starts the join form; caught here, it is named as unsupported and not
            // reported as bad syntax by AtStatementEnd.
            if (Peek().IsWord("FROM")) Unsupported(QStringLiteral("DELETE with a join"));
            if (AcceptWord("WHERE")) s.where = Expression();
        } else if (AcceptWord("CREATE")) {
            CreateTable(s);
        } else if (AcceptWord("DROP")) {
            s.kind = Statement::DropTable;
            ExpectWord("TABLE");
            s.table = TableRef();
        } else {
            Fail();
        }
        // Refuses leftovers: SELECT 1 AS A B stops at B, which no clause has taken.
        AtStatementEnd();
        return s;
    }

    // A statement ends at ';', the end, or the next statement keyword.
    void AtStatementEnd() const {
        // Looks without taking, so the word that starts the next statement is still there for
        // Batch.
        const Token& t = Peek();
        if (t.kind == Token::End || t.IsSymbol(";") || t.IsSymbol("{")) return;
        for (const char* word : kStatementStarts)
            if (t.IsWord(word)) return;
        for (const char* word : kUnsupportedStatements)
            if (t.IsWord(word)) return;
        // DELETE has no OUTPUT check of its own and relies on this one.
        if (t.IsWord("OUTPUT")) Unsupported(QStringLiteral("OUTPUT"));
        Fail();
    }

    // Reads the {call} form: {:R = CALL DB..Proc;1(:A, :B)} gives returnValue R, the table
    // reference DB..Proc and two callArgs. The argument list may be empty or left out.
    Statement Call(Statement s) {
        s.kind = Statement::Call;
        Expect("{");
        if (Peek().kind == Token::Parameter) {
            s.returnValue = Take().text;
            Expect("=");
        }
        ExpectWord("CALL");
        s.table = TableRef();
        // The number after ';' is checked and then dropped; no field of the statement holds it.
        if (Accept(";")) {
            if (Peek().kind != Token::Number) Fail();
            Take();
        }
        if (Accept("(")) {
            if (!Accept(")")) {
                CommaList([&] { s.callArgs.push_back(Expression()); });
                Expect(")");
            }
        }
        Expect("}");
        return s;
    }

    void Insert(Statement& s) {
        s.kind = Statement::Insert;
        AcceptWord("INTO");
        s.table = TableRef();
        // The flag saves the column list: in INSERT INTO T (A) VALUES (1), A is not a known hint,
        // so the parenthesis is left for the code below.
        SkipHints(true);
        if (Accept("(")) {
            // columns stays empty when the statement names none. The number of values in a row is
            // not compared with it here.
            CommaList([&] { s.columns << Name(); });
            Expect(")");
        }
        if (Peek().IsWord("OUTPUT")) Unsupported(QStringLiteral("OUTPUT"));
        if (AcceptWord("VALUES")) {
            do {
                Expect("(");
                std::vector<ExprPtr> row;
                CommaList([&] { row.push_back(Expression()); });
                Expect(")");
                s.rows.push_back(std::move(row));
            } while (Accept(","));
        } else if (AcceptWord("SELECT")) {
            s.select = SelectBody();
        } else {
            Fail();
        }
    }

    void Update(Statement& s) {
        s.kind = Statement::Update;
        s.table = TableRef();
        SkipHints();
        ExpectWord("SET");
        do {
            Assignment a;
            a.column = Name();
            // The sole thing a dot may introduce here is WRITE, whose three arguments go to
            // writeArgs while value stays unset. A reader of sets must check which of the two was
            // filled.
            if (Accept(".")) {
                if (!Peek().IsWord("WRITE")) Fail();
                Take();
                Expect("(");
                CommaList([&] { a.writeArgs.push_back(Expression()); });
                Expect(")");
                if (a.writeArgs.size() != 3) Fail();
            } else {
                Expect("=");
                a.value = Expression();
            }
            s.sets.push_back(std::move(a));
        } while (Accept(","));
        if (Peek().IsWord("FROM")) Unsupported(QStringLiteral("UPDATE with a join"));
        if (Peek().IsWord("OUTPUT")) Unsupported(QStringLiteral("OUTPUT"));
        if (AcceptWord("WHERE")) s.where = Expression();
    }

    void CreateTable(Statement& s) {
        s.kind = Statement::CreateTable;
        ExpectWord("TABLE");
        s.table = TableRef();
        Expect("(");
        do {
            ColumnDefinition c;
            c.column.name = Name();
            c.column.type = Type(true);
            // NULL, NOT NULL and PRIMARY KEY may come in any order. PRIMARY KEY does not set
            // notNull, so the two flags have to be read separately.
            for (;;) {
                if (AcceptWord("NULL")) continue;
                if (AcceptWord("NOT")) {
                    ExpectWord("NULL");
                    c.notNull = true;
                    continue;
                }
                if (AcceptWord("PRIMARY")) {
                    ExpectWord("KEY");
                    c.primaryKey = true;
                    continue;
                }
                if (Peek().IsWord("IDENTITY")) Unsupported(QStringLiteral("IDENTITY"));
                break;
            }
            s.definitions.push_back(c);
        } while (Accept(","));
        Expect(")");
    }

    // A declared type: name [(n | max [, m])]. In a cast, varchar without a
    // length is 30; in a declaration, 1.
    TypeInfo Type(bool declaration) {
        if (Peek().kind != Token::Word && Peek().kind != Token::QuotedName) Fail();
        // Kept for the error below, which reports the type's own position after the cursor has
        // gone past the parentheses.
        const Token& nameToken = Take();
        // -2 means that no length was written and -1 means max, so both differ from any length the
        // tokenizer can give as digits.
        int length = -2;
        int scale = 0;
        if (Accept("(")) {
            if (AcceptWord("MAX")) {
                length = -1;
            } else if (Peek().kind == Token::Number) {
                length = Take().text.toInt();
                if (Accept(",")) {
                    if (Peek().kind != Token::Number) Fail();
                    scale = Take().text.toInt();
                }
            } else {
                Fail();
            }
            Expect(")");
        }
        TypeInfo t = ParseTypeName(nameToken.text);
        if (!t.IsKnown())
            throw EDatabaseError(QStringLiteral("Type %1 is not supported (position %2)")
                                     .arg(nameToken.text, QString::number(nameToken.position + 1)));
        const bool sized = t.IsText() || t.IsBinary();
        // text, ntext and image take no length, so the default must not reach them. For the
        // others, varchar(20) gives 20, varchar(max) gives -1, and a bare varchar gives 1 or 30.
        if (sized && t.type != SqlType::Text && t.type != SqlType::NText &&
            t.type != SqlType::Image)
            t.length = length != -2 ? length : (declaration ? 1 : 30);
        // decimal(10, 2) gives precision 10 and scale 2, and decimal(10) gives scale 0. A bare
        // decimal keeps what ParseTypeName set.
        if (t.type == SqlType::Decimal && length != -2) {
            t.precision = length;
            t.scale = scale;
        }
        return t;
    }

    // [database.][schema.]name; "A..B" leaves the schema out.
    TableName TableRef() {
        QStringList parts{Name()};
        while (Peek().IsSymbol(".")) {
            Take();
            if (Peek().IsSymbol(".")) {
                // Records the missing schema as an empty part and leaves the second dot for the
                // next round: A..B becomes A, an empty part and B.
                parts << QString();
                continue;
            }
            parts << Name();
        }
        if (parts.size() > 3) Fail();
        TableName t;
        // Parts are taken from the right, since the name is the one that must be there: A.B is
        // schema A, not database A.
        t.name = parts.takeLast();
        if (!parts.isEmpty()) t.schema = parts.takeLast();
        if (!parts.isEmpty()) t.database = parts.takeLast();
        return t;
    }

    static bool IsHint(const Token& t) {
        for (const char* hint : kHints)
            if (t.IsWord(hint)) return true;
        return false;
    }

    // Whether table hints follow: WITH (...), or the older (...) right after
    // the table. There a bare name in parentheses is a hint, as on the
    // server, unless a column list may follow (INSERT): then only a known one.
    bool HintsAt(bool columnListMayFollow) const {
        if (Peek().IsWord("WITH") && Peek(1).IsSymbol("(")) return true;
        if (!Peek().IsSymbol("(")) return false;
        const Token& first = Peek(1);
        if (columnListMayFollow) return IsHint(first);
        // T (Foo) counts as hints, and SkipHints then rejects Foo. Fn(T.A) and Fn(G(1)) are told
        // apart by the token after the first word, and Fn(1), Fn(:Id) and Fn() by not starting
        // with a word.
        return first.kind == Token::Word && !IsReserved(first) && !Peek(2).IsSymbol(".") &&
               !Peek(2).IsSymbol("(");
    }

    // (nolock), (readuncommitted), WITH (NOLOCK): locking hints mean nothing
    // here, but a misspelt one is an error, not a table function's argument.
    void SkipHints(bool columnListMayFollow = false) {
        while (HintsAt(columnListMayFollow)) {
            AcceptWord("WITH");
            Expect("(");
            CommaList([&] {
                if (!IsHint(Peek())) Fail();
                Take();
            });
            Expect(")");
        }
    }

    // --- SELECT ---
    SelectPtr SelectBody() {
        // Released on return or when an error unwinds. A UNION member is read by a nested call, so
        // a chain of them counts towards the limit too.
        const Depth depth(*this);
        auto s = std::make_unique<Select>();
        if (AcceptWord("DISTINCT"))
            s->distinct = true;
        else
            AcceptWord("ALL");
        if (AcceptWord("TOP")) {
            if (Peek().IsSymbol("(")) Unsupported(QStringLiteral("TOP (n)"));
            if (Peek().kind != Token::Number) Fail();
            // Primary reads the number alone. Through Expression, the star in TOP 10 * FROM T
            // would be taken as a multiplication.
            s->top = Primary();
            s->topPercent = AcceptWord("PERCENT");
            if (Peek().IsWord("WITH")) Unsupported(QStringLiteral("TOP WITH TIES"));
        }
        CommaList([&] { s->items.push_back(Item()); });
        if (Peek().IsWord("INTO")) Unsupported(QStringLiteral("SELECT INTO"));
        if (AcceptWord("FROM")) {
            CommaList([&] { s->from.push_back(JoinedSource()); });
        }
        if (AcceptWord("WHERE")) s->where = Expression();
        if (AcceptWord("GROUP")) {
            ExpectWord("BY");
            CommaList([&] { s->groupBy.push_back(Expression()); });
        }
        if (AcceptWord("HAVING")) s->having = Expression();
        if (AcceptWord("UNION")) {
            // The flag sits on the left member and tells how it joins the next one. In A UNION B
            // UNION ALL C, A has it false and B has it true.
            s->unionAll = AcceptWord("ALL");
            ExpectWord("SELECT");
            s->unionNext = SelectBody();
            // Returns before ORDER BY, so the ORDER BY that closes a union is stored in its last
            // member, not in the first.
            return s;
        }
        if (AcceptWord("ORDER")) {
            ExpectWord("BY");
            do {
                OrderItem o;
                o.expr = Expression();
                if (AcceptWord("DESC"))
                    o.descending = true;
                else
                    AcceptWord("ASC");
                s->orderBy.push_back(std::move(o));
            } while (Accept(","));
        }
        return s;
    }

    SelectItem Item() {
        SelectItem item;
        const Token& t = Peek();
        // A star stands for columns and takes no alias.
        if (t.IsSymbol("*")) {
            item.expr = Make(Expr::Star, Take().position);
            return item;
        }
        // Looks two tokens ahead for the name = value form: Total = A + B gets the alias Total,
        // and :N = A goes to assignTo. Without this, Expression would read the '=' as a
        // comparison.
        if (Peek(1).IsSymbol("=")) {
            if (t.kind == Token::Parameter) {
                item.assignTo = Take().text;
                Take();
            } else if (t.kind == Token::QuotedName || t.kind == Token::String ||
                       (t.kind == Token::Word && !IsReserved(t))) {
                item.alias = Take().text;
                Take();
            }
        }
        item.expr = Expression();
        // Skipped for T.* as for a plain star, and for an item that already has a name or a
        // target.
        if (item.alias.isEmpty() && item.assignTo.isEmpty() && item.expr->kind != Expr::Star)
            item.alias = Alias();
        return item;
    }

    // [AS] alias, where an alias is a name or a string literal.
    QString Alias() {
        const bool as = AcceptWord("AS");
        const Token& t = Peek();
        // The reserved word test keeps WHERE in FROM T WHERE ... from becoming the alias of T.
        if (t.kind == Token::QuotedName || t.kind == Token::String ||
            (t.kind == Token::Word && !IsReserved(t)))
            return Take().text;
        // After AS a name must follow; without AS, an empty result just means there is no alias.
        if (as) Fail();
        return QString();
    }

    SourcePtr JoinedSource() {
        const Depth depth(*this);
        // Joins build up to the left: A JOIN B ON x JOIN C ON y becomes a join of (A JOIN B) with
        // C. The right side is a single source, so grouping to the right needs parentheses.
        SourcePtr left = SingleSource();
        for (;;) {
            TableSource::JoinType type;
            // Taken before the join words are read, so the node points at its first keyword.
            const int position = Peek().position;
            if (AcceptWord("JOIN")) {
                type = TableSource::Inner;
            } else if (AcceptWord("INNER")) {
                ExpectWord("JOIN");
                type = TableSource::Inner;
            } else if (Peek().IsWord("LEFT") || Peek().IsWord("RIGHT")) {
                type = Take().IsWord("LEFT") ? TableSource::Left : TableSource::Right;
                AcceptWord("OUTER");
                ExpectWord("JOIN");
            } else if (Peek().IsWord("FULL")) {
                Unsupported(QStringLiteral("FULL JOIN"));
            } else if (AcceptWord("CROSS")) {
                if (AcceptWord("APPLY")) {
                    type = TableSource::CrossApply;
                } else {
                    ExpectWord("JOIN");
                    type = TableSource::Cross;
                }
            } else if (Peek().IsWord("OUTER") && Peek(1).IsWord("APPLY")) {
                Take();
                Take();
                type = TableSource::OuterApply;
            } else {
                return left;
            }
            auto join = std::make_unique<TableSource>();
            join->kind = TableSource::Join;
            join->join = type;
            join->position = position;
            join->left = std::move(left);
            join->right = SingleSource();
            // These three kinds need an ON. CROSS JOIN and both APPLY forms leave on unset.
            if (type == TableSource::Inner || type == TableSource::Left ||
                type == TableSource::Right) {
                ExpectWord("ON");
                join->on = Expression();
            }
            left = std::move(join);
        }
    }

    SourcePtr SingleSource() {
        auto s = std::make_unique<TableSource>();
        s->position = Peek().position;
        if (Accept("(")) {
            if (!AcceptWord("SELECT")) {
                // A parenthesised join.
                s = JoinedSource();
                Expect(")");
                // A parenthesised join takes no alias, unlike the derived table below, which must
                // have one.
                return s;
            }
            s->kind = TableSource::Derived;
            s->derived = SelectBody();
            Expect(")");
            s->alias = Alias();
            if (s->alias.isEmpty()) Fail();
            return s;
        }
        s->name = TableRef();
        // T (NOLOCK) and Fn(:Id) look alike up to the parenthesis; HintsAt decides which it is
        // before the parenthesis is taken.
        if (Peek().IsSymbol("(") && !HintsAt(false)) {
            s->kind = TableSource::Function;
            Take();
            if (!Accept(")")) {
                CommaList([&] { s->args.push_back(Expression()); });
                Expect(")");
            }
        }
        // Hints are accepted on both sides of the alias: T (NOLOCK) X and T X (NOLOCK) give the
        // same source.
        SkipHints();
        s->alias = Alias();
        SkipHints();
        return s;
    }

    // --- expressions, lowest precedence first ---
    ExprPtr Expression() {
        // Parentheses, arguments and CASE parts come back through here, so nested ones are
        // counted.
        const Depth depth(*this);
        return Or();
    }

    static ExprPtr Make(Expr::Kind kind, int position) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->position = position;
        return e;
    }
    static ExprPtr MakeBinary(const QString& op, ExprPtr l, ExprPtr r) {
        // The node starts where its left operand starts, not at the operator. The position must be
        // read before l is moved away.
        auto e = Make(Expr::Binary, l->position);
        e->op = op;
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return e;
    }

    ExprPtr Or() {
        // And binds tighter as it is called from here: A OR B AND C becomes OR of A and (B AND C).
        // A longer chain of OR groups to the left.
        ExprPtr e = And();
        while (AcceptWord("OR"))
            e = MakeBinary(QStringLiteral("OR"), std::move(e), And());
        return e;
    }
    ExprPtr And() {
        ExprPtr e = Not();
        while (AcceptWord("AND"))
            e = MakeBinary(QStringLiteral("AND"), std::move(e), Not());
        return e;
    }
    ExprPtr Not() {
        // Needed because NOT NOT ... calls this method directly, without passing through
        // Expression.
        const Depth depth(*this);
        const int position = Peek().position;
        if (AcceptWord("NOT")) {
            auto e = Make(Expr::Unary, position);
            e->op = QStringLiteral("NOT");
            // The operand is a whole predicate, so NOT A = B means NOT (A = B).
            e->args.push_back(Not());
            return e;
        }
        return Predicate();
    }

    ExprPtr Predicate() {
        if (Peek().IsWord("EXISTS")) {
            auto e = Make(Expr::Exists, Take().position);
            Expect("(");
            ExpectWord("SELECT");
            e->subquery = SelectBody();
            Expect(")");
            return e;
        }
        ExprPtr left = Additive();
        // NOT is taken just when IN, LIKE or BETWEEN follows; otherwise it stays for the caller. A
        // leading NOT has gone to Not already.
        const bool negated =
            Peek().IsWord("NOT") &&
            (Peek(1).IsWord("IN") || Peek(1).IsWord("LIKE") || Peek(1).IsWord("BETWEEN"));
        if (negated) Take();
        if (AcceptWord("IN")) {
            auto e = Make(Expr::In, left->position);
            e->negated = negated;
            // args[0] is the tested value. The list items follow it, or subquery is set and args
            // holds nothing more.
            e->args.push_back(std::move(left));
            Expect("(");
            if (AcceptWord("SELECT")) {
                e->subquery = SelectBody();
            } else {
                CommaList([&] { e->args.push_back(Expression()); });
                // IN ((SELECT ...)) is a table sub-query to the server, not one scalar value.
                if (e->args.size() == 2 && e->args[1]->kind == Expr::Subquery) {
                    // Two args are the tested value and one item. A IN ((SELECT X), 1) has three,
                    // so its sub-query stays a scalar list item.
                    e->subquery = std::move(e->args[1]->subquery);
                    e->args.pop_back();
                }
            }
            Expect(")");
            return e;
        }
        if (AcceptWord("LIKE")) {
            auto e = Make(Expr::Like, left->position);
            e->negated = negated;
            e->args.push_back(std::move(left));
            // The pattern may be built with operators, as in A LIKE :P + '%', but it ends before
            // an AND or OR.
            e->args.push_back(Additive());
            if (Peek().IsWord("ESCAPE")) Unsupported(QStringLiteral("LIKE ... ESCAPE"));
            return e;
        }
        if (AcceptWord("BETWEEN")) {
            auto e = Make(Expr::Between, left->position);
            e->negated = negated;
            e->args.push_back(std::move(left));
            // The bounds are read below the level of And, which leaves the AND between them for
            // BETWEEN. A BETWEEN 1 AND 2 AND B = 3 becomes (A BETWEEN 1 AND 2) AND (B = 3).
            e->args.push_back(Additive());
            ExpectWord("AND");
            e->args.push_back(Additive());
            return e;
        }
        if (negated) Fail();
        if (AcceptWord("IS")) {
            auto e = Make(Expr::IsNull, left->position);
            e->negated = AcceptWord("NOT");
            ExpectWord("NULL");
            e->args.push_back(std::move(left));
            return e;
        }
        static const char* const comparisons[] = {"=",  "<>", "!=", "<", ">",
                                                  "<=", ">=", "!<", "!>"};
        for (const char* op : comparisons) {
            if (!Peek().IsSymbol(op)) continue;
            QString text = Take().text;
            // Brings the nine spellings down to six operators, so readers of the tree need not
            // handle !=, !< or !>.
            if (text == u"!=") text = QStringLiteral("<>");
            if (text == u"!<") text = QStringLiteral(">=");
            if (text == u"!>") text = QStringLiteral("<=");
            if (Peek().IsWord("ANY") || Peek().IsWord("SOME") || Peek().IsWord("ALL")) {
                // = ANY (subquery) is IN; other quantified comparisons are not used.
                if (text != u"=" || Peek().IsWord("ALL"))
                    Unsupported(
                        QStringLiteral("%1 %2 (subquery)").arg(text, Peek().text.toUpper()));
                Take();
                auto e = Make(Expr::In, left->position);
                e->args.push_back(std::move(left));
                Expect("(");
                ExpectWord("SELECT");
                e->subquery = SelectBody();
                Expect(")");
                return e;
            }
            // One comparison is read per predicate: in A = B = C the second '=' is left over and
            // ends in a syntax error.
            return MakeBinary(text, std::move(left), Additive());
        }
        return left;
    }

    ExprPtr Additive() {
        ExprPtr e = Multiplicative();
        for (;;) {
            // These five operators share one level and group to the left: A - B - C becomes (A -
            // B) - C.
            if (Peek().IsSymbol("+") || Peek().IsSymbol("-") || Peek().IsSymbol("&") ||
                Peek().IsSymbol("|") || Peek().IsSymbol("^")) {
                const QString op = Take().text;
                e = MakeBinary(op, std::move(e), Multiplicative());
            } else {
                return e;
            }
        }
    }
    ExprPtr Multiplicative() {
        ExprPtr e = Unary();
        // A '*' after an operand multiplies; where an operand is expected, Primary reads it as a
        // star, as in COUNT(*).
        while (Peek().IsSymbol("*") || Peek().IsSymbol("/") || Peek().IsSymbol("%")) {
            const QString op = Take().text;
            e = MakeBinary(op, std::move(e), Unary());
        }
        return e;
    }
    ExprPtr Unary() {
        const Depth depth(*this);
        if (Peek().IsSymbol("-") || Peek().IsSymbol("+") || Peek().IsSymbol("~")) {
            auto e = Make(Expr::Unary, Peek().position);
            e->op = Take().text;
            // Calls itself, so - - 1 is two nested nodes. The minus in -1 is a node of its own
            // too, and the number's text holds no sign.
            e->args.push_back(Unary());
            return e;
        }
        return Primary();
    }

    ExprPtr Primary() {
        const Token& t = Peek();
        const int position = t.position;
        switch (t.kind) {
            case Token::String: {
                auto e = Make(Expr::String, position);
                e->unicode = t.unicode;
                e->text = Take().text;
                return e;
            }
            case Token::Number: {
                auto e = Make(Expr::Number, position);
                e->text = Take().text;
                return e;
            }
            case Token::Parameter: {
                auto e = Make(Expr::Parameter, position);
                e->text = Take().text;
                return e;
            }
            case Token::Variable: {
                // Checked before anything is taken, so that Unsupported reports the variable's own
                // position.
                if (!t.Is(Token::Variable, "@@ROWCOUNT"))
                    Unsupported(QStringLiteral("The variable %1").arg(t.text));
                auto e = Make(Expr::Variable, position);
                e->text = Take().text.toUpper();
                return e;
            }
            case Token::Symbol:
                if (t.IsSymbol("(")) {
                    Take();
                    ExprPtr e;
                    if (AcceptWord("SELECT")) {
                        e = Make(Expr::Subquery, position);
                        e->subquery = SelectBody();
                    } else {
                        // The parentheses leave no node: (A + B) * C is a product whose first
                        // argument is the sum. Code that writes a tree back to text must add them
                        // from the shape.
                        e = Expression();
                    }
                    Expect(")");
                    return e;
                }
                if (t.IsSymbol("*")) {
                    Take();
                    return Make(Expr::Star, position);
                }
                Fail();
            case Token::Word:
                if (t.IsWord("NULL")) {
                    Take();
                    return Make(Expr::Null, position);
                }
                if (t.IsWord("CASE")) return Case();
                if (t.IsWord("DEFAULT")) Unsupported(QStringLiteral("DEFAULT"));
                // Without a '(' after it, the word goes on to the reserved word test below, like
                // any other.
                if (t.IsWord("CAST") && Peek(1).IsSymbol("(")) return Cast();
                if (t.IsWord("CONVERT") && Peek(1).IsSymbol("(")) return Convert();
                // LEFT( and RIGHT( are the functions, not joins.
                if (IsReserved(t) &&
                    !((t.IsWord("LEFT") || t.IsWord("RIGHT")) && Peek(1).IsSymbol("(")))
                    Fail();
                return NameOrCall();
            case Token::QuotedName:
                return NameOrCall();
            case Token::End:
                Fail();
        }
        Fail();
    }

    ExprPtr NameOrCall() {
        auto e = Make(Expr::Column, Peek().position);
        // Taken directly because Name would refuse LEFT and RIGHT; Primary has already turned away
        // other reserved words.
        e->names << Take().text;
        const Token* skipped = nullptr;  // the second '.' of the first "..": a part left out
        qsizetype skippedPart = -1;
        while (Peek().IsSymbol(".")) {
            Take();
            if (Accept("*")) {
                // In T.* the names before the star stay in names as its qualifier; a bare star has
                // none.
                e->kind = Expr::Star;
                return e;
            }
            if (Peek().IsSymbol(".")) {
                if (!skipped) {
                    // For DB..T.C this is the second dot, with skippedPart 1 and four names in the
                    // end, which passes the check below. T..C ends with three names, and the error
                    // points at this dot.
                    skipped = &Peek();
                    skippedPart = e->names.size();
                }
                e->names << QString();
                continue;
            }
            e->names << Name();
        }
        // The limits inside hold for columns alone: the name of a call, as in DB..Fn(1), may leave
        // its schema out.
        if (!Peek().IsSymbol("(")) {
            if (e->names.size() > 4) Fail();
            // Only the schema of database.schema.table.column may be left out.
            if (skipped && (e->names.size() != 4 || skippedPart != 1)) FailAt(*skipped);
            return e;
        }
        Take();
        e->kind = Expr::Function;
        if (!Accept(")")) {
            // The flag belongs to the whole call, as in COUNT(DISTINCT A).
            if (AcceptWord("DISTINCT")) e->distinct = true;
            CommaList([&] { e->args.push_back(Expression()); });
            Expect(")");
        }
        if (Peek().IsWord("OVER")) Unsupported(QStringLiteral("OVER"));
        return e;
    }

    ExprPtr Case() {
        auto e = Make(Expr::Case, Take().position);
        if (!Peek().IsWord("WHEN")) {
            // args holds the operand if any, then WHEN and THEN in pairs, then the ELSE value.
            // CASE A WHEN 1 THEN 'x' ELSE 'y' END gives A, 1, 'x', 'y', and the two flags tell
            // readers how to split them.
            e->hasOperand = true;
            e->args.push_back(Expression());
        }
        // At least one WHEN is required, with or without an operand.
        if (!Peek().IsWord("WHEN")) Fail();
        while (AcceptWord("WHEN")) {
            e->args.push_back(Expression());
            ExpectWord("THEN");
            e->args.push_back(Expression());
        }
        if (AcceptWord("ELSE")) {
            e->hasElse = true;
            e->args.push_back(Expression());
        }
        ExpectWord("END");
        return e;
    }

    ExprPtr Cast() {
        auto e = Make(Expr::Cast, Take().position);
        Expect("(");
        e->args.push_back(Expression());
        ExpectWord("AS");
        e->type = Type(false);
        Expect(")");
        return e;
    }

    ExprPtr Convert() {
        // Shares the node kind of CAST, though the type comes first here: CONVERT(varchar(10), D,
        // 3) gives the type, args[0] D and the text 3. An empty text means no style was given.
        auto e = Make(Expr::Cast, Take().position);
        Expect("(");
        e->type = Type(false);
        Expect(",");
        e->args.push_back(Expression());
        if (Accept(",")) {
            if (Peek().kind != Token::Number) Fail();
            e->text = Take().text;  // style
        }
        Expect(")");
        return e;
    }

    // Nesting is bounded, so that no statement can exhaust the stack.
    class Depth {
    public:
        // Any new method that can reach itself without passing one of these guards needs its own,
        // or deep input escapes the limit.
        explicit Depth(Parser& p) : p_(p) {
            if (++p_.depth_ > kMaxDepth)
                throw EDatabaseError(QStringLiteral("The statement is nested too deeply"), 191);
        }
        ~Depth() { --p_.depth_; }

    private:
        Parser& p_;
    };
    // Counts guards, not parentheses: one nested pair passes Expression, Not and Unary and costs
    // three. With one more for SelectBody, a SELECT item may stand in 65 pairs, which makes 199,
    // while 66 would make 202.
    static constexpr int kMaxDepth = 200;

    int depth_ = 0;
};

}  // namespace

std::vector<Statement> ParseBatch(const QString& sql) {
    return Parser(sql).Batch();
}

QStringList SplitBatch(const QString& sql) {
    // Parsing comes first, so text with a syntax error raises and is not split.
    const std::vector<Statement> batch = ParseBatch(sql);
    QStringList texts;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // A piece runs up to the next statement's first token. For DROP TABLE A; SELECT 1; the
        // positions are 0 and 14, and the pieces are DROP TABLE A and SELECT 1. A comment between
        // two statements stays with the first, and one above the first statement is left out.
        const int end = i + 1 < batch.size() ? batch[i + 1].position : sql.size();
        QString text = sql.mid(batch[i].position, end - batch[i].position).trimmed();
        // Loops because several ';', with blanks between them, may follow a statement.
        while (text.endsWith(u';'))
            text = text.chopped(1).trimmed();
        texts.append(text);
    }
    return texts;
}

TypeInfo ParseDeclaredType(const QString& text) {
    // Raises on an unknown type or on leftover text and does not return an unknown one; the
    // catalogue's header reader relies on that.
    return Parser(text).TypeOnly();
}

TableName ParseTableReference(const QString& text) {
    // Accepts up to three parts, and an alias or hint after them is an error.
    return Parser(text).TableOnly();
}

}  // namespace db::tsql
