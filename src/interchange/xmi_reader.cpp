/*
 * Reads XMI into a UseCaseModel in one pass of QXmlStreamReader, pushing a Frame for each open
 * element outside skipped subtrees and popping it at its end tag, so every element or reference
 * finds its innermost enclosing actor, use case, package, association, end, generalisation or
 * comment. Actors and use cases enter the model when they start; ends, associations,
 * generalisations, comments and stereotype references are only gathered, since they may name later
 * elements, and end() resolves them after the whole document. A document type, an unresolved
 * entity, an XML error or too many elements ends the read with an error.
 */
#include "xmi_reader.h"

#include "common/text_input.h"

#include <QSet>
#include <QXmlStreamReader>

namespace tervox::interchange {

namespace {

// "uml:Actor" and "UML:Actor" both give "Actor"; a name with no prefix comes back unchanged.
QStringView localPart(QStringView name)
{
    const qsizetype colon = name.lastIndexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

// An attribute by any of its spellings ("xmi:id", "xmi.id").
QString attribute(const QXmlStreamAttributes& attrs, std::initializer_list<const char*> names)
{
    // Names are tried in the order given and compared with their prefix as written, since
    // namespaces are not processed; an absent attribute gives an empty string.
    for (const char* n : names)
        for (const QXmlStreamAttribute& a : attrs)
            if (a.qualifiedName() == QLatin1String(n)) return a.value().toString();
    return {};
}

// A space-separated id list such as memberEnd="e1 e2"; an empty attribute gives an empty list.
QStringList references(const QString& text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

// The identifier an href names ("other.xmi#id", "#id").
QString hrefId(const QString& href)
{
    const qsizetype hash = href.lastIndexOf(u'#');
    return hash < 0 ? href : href.mid(hash + 1);
}

struct Frame {
    QString local; // the element's own name, without prefix
    QString type;  // its model type ("Actor", "Association", ...) or its name
    QString key;   // what it defines: an actor's or use case's key
    // These four index into the Reader's lists for the element this frame opened, -1 when it
    // opened none.
    int association = -1;
    int property = -1;
    int generalisation = -1;
    int comment = -1;
    QString module; // a package's name
    bool isModule = false;
};

struct Property {
    QString id;
    QString type;
};

// ownedEndIds come from ends nested in the association, memberEnds from its attribute or reference
// children; end() merges them.
struct Association {
    QStringList endTypes;
    QStringList memberEnds;
    QStringList ownedEndIds;
    QStringList stereotypes;
    int line = 0;
};

struct Generalisation {
    QString child;
    QString parent;
    int line = 0;
};

// owner is the key of the enclosing actor or use case, used as the target when no annotated
// element is named.
struct Comment {
    QString body;
    QStringList targets;
    QString owner;
};

class Reader {
public:
    UseCaseModel read(const QByteArray& bytes);

private:
    void start(QXmlStreamReader& r);
    void end();
    void reference(const QString& id, const QString& local);
    QString ownerKey() const
    {
        for (qsizetype i = stack_.size() - 1; i >= 0; --i)
            if (!stack_[i].key.isEmpty()) return stack_[i].key;
        return {};
    }
    // Takes a pointer to one of Frame's index fields, e.g. &Frame::association, so a reference
    // deep inside an association's end still reaches that association.
    template <typename F> int innermost(F member) const
    {
        for (qsizetype i = stack_.size() - 1; i >= 0; --i)
            if (stack_[i].*member >= 0) return stack_[i].*member;
        return -1;
    }
    QString module() const
    {
        for (qsizetype i = stack_.size() - 1; i >= 0; --i)
            if (stack_[i].isModule) return stack_[i].module;
        return {};
    }

    UseCaseModel model_;
    QList<Frame> stack_;
    // Counts elements open inside a skipped subtree; while above zero no frame is pushed or
    // popped.
    int skipDepth_ = 0;
    // Set by any "UML:" element; picks the format name and lets a UML 1 comment take its text from
    // its name.
    bool uml1_ = false;
    QHash<QString, QString> stereotypeNames_;        // UML 1 definitions: id -> name
    // Refs may be stereotype ids or names already; end() maps ids through stereotypeNames_ and
    // keeps unknown ones as written.
    QHash<QString, QStringList> stereotypeRefs_;     // element key -> ids or names
    QHash<QString, QStringList> appliedStereotypes_; // element id -> names (profiles)
    QList<Property> properties_;
    QList<Association> associations_;
    QList<Generalisation> generalisations_;
    QList<Comment> comments_;
    QHash<QString, int> actorAt_;
    QHash<QString, int> useCaseAt_;
};

void Reader::reference(const QString& id, const QString& local)
{
    // What a reference means follows from its own name (UML 2: <type
    // xmi:idref=..>) or from the wrapper it stands in (UML 1:
    // <UML:Generalization.child><UML:Actor xmi.idref=../>).
    const QString wrapper = stack_.isEmpty() ? QString() : stack_.last().local;
    auto is = [&](const char* name) {
        return local == QLatin1String(name) || wrapper.endsWith(QLatin1String(name));
    };
    // Tested first because a wrapper ending in "stereotype" also ends in "type" and would
    // otherwise set an end's type. The stereotype goes to the enclosing actor or use case, else to
    // the enclosing association.
    if (is("stereotype")) {
        const QString owner = ownerKey();
        if (!owner.isEmpty())
            stereotypeRefs_[owner] << id;
        else if (const int a = innermost(&Frame::association); a >= 0)
            associations_[a].stereotypes << id;
    } else if (is("memberEnd")) {
        if (const int a = innermost(&Frame::association); a >= 0) associations_[a].memberEnds << id;
    } else if (is("type") || is("participant")) {
        if (const int p = innermost(&Frame::property); p >= 0) properties_[p].type = id;
    } else if (is("general") || is("parent")) {
        if (const int g = innermost(&Frame::generalisation); g >= 0)
            generalisations_[g].parent = id;
    } else if (is("specific") || is("child")) {
        if (const int g = innermost(&Frame::generalisation); g >= 0) generalisations_[g].child = id;
    } else if (is("annotatedElement")) {
        if (const int c = innermost(&Frame::comment); c >= 0) comments_[c].targets << id;
    }
}

void Reader::start(QXmlStreamReader& r)
{
    const int line = static_cast<int>(r.lineNumber());
    const QXmlStreamAttributes attrs = r.attributes();
    Frame f;
    f.local = localPart(r.qualifiedName()).toString();
    if (r.qualifiedName().startsWith(QLatin1String("UML:"))) uml1_ = true;
    const QString xmiType = attribute(attrs, {"xmi:type", "xsi:type"});
    f.type = xmiType.isEmpty() ? f.local : localPart(xmiType).toString();
    // UML 2 names owned elements by their role; without xmi:type the role is mapped to the model
    // type, so the dispatch below needs one spelling each.
    if (f.type == QLatin1String("ownedEnd") || f.type == QLatin1String("ownedAttribute") ||
        f.type == QLatin1String("navigableOwnedEnd"))
        f.type = QStringLiteral("Property");
    else if (f.type == QLatin1String("generalization"))
        f.type = QStringLiteral("Generalization");
    else if (f.type == QLatin1String("ownedComment"))
        f.type = QStringLiteral("Comment");

    // A stereotype applied by a profile: <Profile:system base_Actor="id"/>.
    for (const QXmlStreamAttribute& a : attrs)
        if (a.name().startsWith(QLatin1String("base_")))
            appliedStereotypes_[a.value().toString()] << f.local;

    // Reference elements define nothing but are still pushed, so their end tag pops their own
    // frame and the stack stays matched.
    QString ref = attribute(attrs, {"xmi:idref", "xmi.idref", "idref"});
    if (ref.isEmpty()) {
        const QString href = attribute(attrs, {"href"});
        if (!href.isEmpty()) ref = hrefId(href);
    }
    if (!ref.isEmpty()) {
        reference(ref, f.local);
        stack_ << f;
        return;
    }

    const QString& t = f.type;
    // Wrappers and tool data name nothing: only model elements are looked into.
    static const QSet<QString> kinds = {
        QStringLiteral("Actor"),       QStringLiteral("UseCase"),
        QStringLiteral("Package"),     QStringLiteral("Subsystem"),
        QStringLiteral("Component"),   QStringLiteral("Class"),
        QStringLiteral("Association"), QStringLiteral("AssociationEnd"),
        QStringLiteral("Property"),    QStringLiteral("Generalization"),
        QStringLiteral("Comment"),     QStringLiteral("Stereotype")};
    if (!kinds.contains(t)) {
        stack_ << f;
        return;
    }
    QString id = attribute(attrs, {"xmi:id", "xmi.id", "xmi:uuid"});
    // Without an id, line and column give a key no other element shares, though nothing can
    // reference it.
    if (id.isEmpty()) id = QStringLiteral("#%1:%2").arg(line).arg(r.columnNumber());
    const QString name = attribute(attrs, {"name"}).simplified();
    if (t == QLatin1String("Actor")) {
        ModelActor a;
        // The key is the XMI id, so ends typed by that id in end() name the actor directly; the
        // UML 1 stereotype attribute holds space-separated stereotype ids.
        a.key = id;
        a.name = name;
        a.line = line;
        actorAt_.insert(id, static_cast<int>(model_.actors.size()));
        model_.actors << a;
        f.key = id;
        const QString stereotype = attribute(attrs, {"stereotype"});
        if (!stereotype.isEmpty()) stereotypeRefs_[id] << references(stereotype);
    } else if (t == QLatin1String("UseCase")) {
        ModelUseCase u;
        u.key = id;
        u.name = name;
        u.module = module();
        u.description = attribute(attrs, {"comment"});
        u.line = line;
        useCaseAt_.insert(id, static_cast<int>(model_.useCases.size()));
        model_.useCases << u;
        f.key = id;
        const QString stereotype = attribute(attrs, {"stereotype"});
        if (!stereotype.isEmpty()) stereotypeRefs_[id] << references(stereotype);
    } else if (t == QLatin1String("Package") || t == QLatin1String("Subsystem") ||
               t == QLatin1String("Component") || t == QLatin1String("Class")) {
        f.isModule = true;
        f.module = name;
    } else if (t == QLatin1String("Association")) {
        Association a;
        a.line = line;
        a.memberEnds = references(attribute(attrs, {"memberEnd"}));
        a.stereotypes = references(attribute(attrs, {"stereotype"}));
        f.association = static_cast<int>(associations_.size());
        associations_ << a;
    } else if (t == QLatin1String("AssociationEnd") || t == QLatin1String("Property")) {
        Property p;
        p.id = id;
        p.type = attribute(attrs, {"type", "participant"});
        f.property = static_cast<int>(properties_.size());
        properties_ << p;
        // An end nested in an association counts as one of its ends; ends named only by memberEnd
        // are added in end().
        if (const int a = innermost(&Frame::association); a >= 0)
            associations_[a].ownedEndIds << id;
    } else if (t == QLatin1String("Generalization")) {
        Generalisation g;
        g.line = line;
        g.child = attribute(attrs, {"child", "specific"});
        // A generalization nested in its specific element names no child, so the enclosing actor's
        // or use case's key stands in.
        if (g.child.isEmpty()) g.child = ownerKey();
        g.parent = attribute(attrs, {"parent", "general"});
        f.generalisation = static_cast<int>(generalisations_.size());
        generalisations_ << g;
    } else if (t == QLatin1String("Comment")) {
        Comment c;
        c.body = attribute(attrs, {"body"});
        if (c.body.isEmpty() && uml1_) c.body = attribute(attrs, {"name"});
        c.targets = references(attribute(attrs, {"annotatedElement"}));
        c.owner = ownerKey();
        f.comment = static_cast<int>(comments_.size());
        comments_ << c;
    } else if (t == QLatin1String("Stereotype")) {
        // A named stereotype nested directly in a "...stereotype" wrapper of an actor or use case
        // is also applied to that owner by its id.
        if (!name.isEmpty()) {
            stereotypeNames_.insert(id, name);
            // <UML:ModelElement.stereotype><UML:Stereotype name="system"/>
            if (!stack_.isEmpty() && stack_.last().local.endsWith(QLatin1String("stereotype")) &&
                !ownerKey().isEmpty())
                stereotypeRefs_[ownerKey()] << id;
        }
    }
    stack_ << f;
}

UseCaseModel Reader::read(const QByteArray& bytes)
{
    QXmlStreamReader r(bytes);
    // Without namespace processing qualifiedName() keeps the prefix as written, which the "UML:"
    // test and the attribute spellings rely on.
    r.setNamespaceProcessing(false);
    qint64 elements = 0;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::DTD) {
            // Named by the line it begins on, not the one it ends on.
            const qsizetype at = bytes.indexOf("<!DOCTYPE");
            const int line = at < 0 ? static_cast<int>(r.lineNumber())
                                    : static_cast<int>(bytes.left(at).count('\n')) + 1;
            model_.error = lineMessage(
                line,
                QStringLiteral("the file declares a document type (<!DOCTYPE>); model files "
                               "with one are not read, as its entities could grow without end "
                               "or name other files."));
            return model_;
        }
        // An entity the reader cannot resolve arrives as a token of its own; reading stops there
        // rather than dropping its text.
        if (token == QXmlStreamReader::EntityReference) {
            model_.error = lineMessage(
                static_cast<int>(r.lineNumber()),
                QStringLiteral("the entity &%1; is not known.").arg(r.name().toString()));
            return model_;
        }
        if (token == QXmlStreamReader::StartElement) {
            // Skipped start tags count too, so the limit bounds the whole parse.
            if (++elements > kMaxModelElements) {
                model_.error = lineMessage(static_cast<int>(r.lineNumber()),
                                           QStringLiteral("the file holds more than %1 elements, "
                                                          "more than can be read.")
                                               .arg(kMaxModelElements));
                return model_;
            }
            if (skipDepth_ > 0) {
                ++skipDepth_;
                continue;
            }
            const QStringView local = localPart(r.qualifiedName());
            // Tool extensions, headers and documentation are skipped whole: skipDepth_ starts at 1
            // for the subtree's root and follows its nesting.
            if (local == QLatin1String("XMI.extension") || local == QLatin1String("Extension") ||
                local == QLatin1String("XMI.header") || local == QLatin1String("Documentation")) {
                skipDepth_ = 1;
                continue;
            }
            start(r);
        } else if (token == QXmlStreamReader::EndElement) {
            if (skipDepth_ > 0) {
                --skipDepth_;
                continue;
            }
            if (!stack_.isEmpty()) stack_.removeLast();
        } else if (token == QXmlStreamReader::Characters && skipDepth_ == 0 && !stack_.isEmpty() &&
                   (stack_.last().local == QLatin1String("body") ||
                    stack_.last().local.endsWith(QLatin1String(".body")))) {
            // Text of a UML 2 <body> or a UML 1 <UML:Comment.body> is appended to the innermost
            // comment, since the reader may deliver it in pieces.
            if (const int c = innermost(&Frame::comment); c >= 0) comments_[c].body += r.text();
        }
    }
    // The model read so far is returned with the error, without the resolving done in end().
    if (r.hasError()) {
        model_.error = lineMessage(static_cast<int>(r.lineNumber()), r.errorString());
        return model_;
    }
    end();
    return model_;
}

void Reader::end()
{
    model_.format = uml1_ ? QStringLiteral("XMI (UML 1.x)") : QStringLiteral("XMI (UML 2.x)");
    auto stereotypeName = [&](const QString& ref) { return stereotypeNames_.value(ref, ref); };
    // Stereotypes referenced for a key come first, then those applied by a profile, each name
    // once.
    auto resolve = [&](const QString& key, QStringList* stereotypes) {
        for (const QString& ref : stereotypeRefs_.value(key))
            if (!stereotypes->contains(stereotypeName(ref))) *stereotypes << stereotypeName(ref);
        for (const QString& s : appliedStereotypes_.value(key))
            if (!stereotypes->contains(s)) *stereotypes << s;
    };
    for (ModelActor& a : model_.actors)
        resolve(a.key, &a.stereotypes);
    for (ModelUseCase& u : model_.useCases)
        resolve(u.key, &u.stereotypes);

    QHash<QString, QString> typeOfProperty;
    for (const Property& p : std::as_const(properties_))
        typeOfProperty.insert(p.id, p.type);
    for (const Association& a : std::as_const(associations_)) {
        // An association stereotyped with a name containing "include" or "extend" is a use case
        // dependency, not a link.
        bool dependency = false;
        for (const QString& s : a.stereotypes) {
            const QString n = stereotypeName(s).toLower();
            dependency = dependency || n.contains(QLatin1String("include")) ||
                         n.contains(QLatin1String("extend"));
        }
        if (dependency) continue;
        // Owned ends first, then member ends not already listed, so an end both owned and listed
        // counts once.
        QStringList ends = a.ownedEndIds;
        for (const QString& m : a.memberEnds)
            if (!ends.contains(m)) ends << m;
        QStringList types;
        for (const QString& e : std::as_const(ends)) {
            const QString t = typeOfProperty.value(e);
            if (!t.isEmpty()) types << t;
        }
        // Every pair of typed ends becomes a link: ends typed A, B and C give A-B, A-C and B-C;
        // one typed end gives none.
        for (qsizetype i = 0; i < types.size(); ++i)
            for (qsizetype j = i + 1; j < types.size(); ++j)
                model_.associations << ModelLink{types[i], types[j], a.line};
    }
    for (const Generalisation& g : std::as_const(generalisations_))
        if (!g.child.isEmpty() && !g.parent.isEmpty())
            model_.generalisations << ModelLink{g.child, g.parent, g.line};
    for (const Comment& c : std::as_const(comments_)) {
        // A comment naming no element goes to its owner; only use case targets and non-blank
        // bodies are kept, each appended on a new line.
        const QStringList targets = c.targets.isEmpty() ? QStringList{c.owner} : c.targets;
        for (const QString& t : targets) {
            const auto at = useCaseAt_.constFind(t);
            if (at == useCaseAt_.cend() || c.body.trimmed().isEmpty()) continue;
            QString& description = model_.useCases[*at].description;
            description += (description.isEmpty() ? QString() : QStringLiteral("\n")) + c.body;
        }
    }
}

} // namespace

bool looksLikeXml(const QByteArray& bytes)
{
    // A UTF-8 byte order mark is skipped first; empty or all-blank input is not taken as XML.
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && QChar::isSpace(static_cast<uchar>(bytes[i])))
        ++i;
    return i < bytes.size() && bytes[i] == '<';
}

UseCaseModel readXmi(const QByteArray& bytes)
{
    return Reader().read(bytes);
}

} // namespace tervox::interchange
