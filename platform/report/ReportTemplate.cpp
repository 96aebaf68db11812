/*
 * Turns a report template written in JSON into a ReportTemplate made of bands, objects and
 * compiled expressions. fromFile() reads the text and fromJson() parses it; a Loader then walks
 * the document, filling the template and compiling expressions where it meets them. Aggregate
 * calls found in them are numbered into one list on the template, each with the band it was
 * written in. References to bands by name are checked after the whole tree is read, so a band may
 * name one that comes later. JSON and template errors leave as ReportError, and no half-filled
 * template is returned.
 */
#include "platform/report/ReportTemplate.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace platform::report {

using nlohmann::json;

// Parses before storing, so a text with an error throws and leaves the old text and its compiled
// form matching each other.
void TextView::setText(const std::string& text)
{
    compiled_ = TextTemplate::parse(text);
    text_ = text;
}

namespace {

// Marked noreturn so that functions ending in a call to it need no return value after it. The
// object's name goes into the message to lead the template's author to the place.
[[noreturn]] void fail(const std::string& object, const std::string& what)
{
    throw ReportError("Objeto \"" + object + "\": " + what);
}

// Serves one load of one template, because the name set and the counter belong to that load. The
// Band pointers it passes around are not owning: t_.bands owns the bands through unique_ptr, so
// they stay valid while that vector grows.
class Loader {
public:
    explicit Loader(ReportTemplate& t) : t_(t) {}

    void load(const json& j)
    {
        if (!j.is_object()) throw ReportError("o modelo de relatório não é um objeto JSON");
        t_.name = j.value("name", std::string());
        t_.title = j.value("title", std::string());
        t_.titleBeforeHeader = j.value("titleBeforeHeader", true);
        // Read before the bands, because each text object copies the default font at the moment it
        // is read.
        if (j.contains("font")) readFont(j["font"], t_.defaultFont);
        if (j.contains("page")) readPage(j["page"]);
        if (j.contains("variables")) {
            // This json type keeps object keys sorted, so the variables are added in alphabetical
            // order, not in the order written in the template.
            for (auto& [k, v] : j["variables"].items()) {
                // A string is taken as the source of an expression, and another value as its JSON
                // text: 5 becomes the expression "5". A constant text therefore has to be quoted
                // inside the expression itself.
                std::string text = v.is_string() ? v.get<std::string>() : v.dump();
                t_.variables.emplace_back(k, compile(text, "variável " + k, nullptr));
            }
        }
        if (!j.contains("bands") || !j["bands"].is_array()) throw ReportError("o modelo de relatório não tem \"bands\"");
        for (auto& b : j["bands"]) {
            Band* band = readBand(b, std::nullopt);
            // t_.bands already owns the band; the switch records its role. A child band gets none,
            // since other bands reach it by name. Detail, header, footer and group bands belong
            // inside a data band and are refused at this level.
            switch (band->bandType) {
            case BandType::PageHeader: t_.pageHeader = band; break;
            case BandType::PageFooter: t_.pageFooter = band; break;
            case BandType::Title: t_.title_ = band; break;
            case BandType::Summary: t_.summary = band; break;
            case BandType::Overlay: t_.overlays.push_back(band); break;
            case BandType::MasterData: t_.topLevel.push_back(band); break;
            case BandType::Child: break;
            default: fail(band->name, "tipo de banda não permitido no nível do relatório");
            }
        }
        // Child references must name child bands.
        for (auto& b : t_.bands) {
            if (!b->child.empty() && !t_.findBand(b->child))
                fail(b->name, "banda filha \"" + b->child + "\" não existe");
        }
        // Also has to wait for the last band, since an aggregate may name a data band that is
        // written after it.
        resolveAggregateBands();
    }

private:
    Expression compile(const std::string& text, const std::string& object, Band* owner)
    {
        // Optional expressions, such as a chart's label, come here as empty text and give an empty
        // Expression with nothing registered.
        if (text.empty()) return {};
        try {
            Expression e = Expression::parse(text);
            // owner is the band the expression stands in, or null for a report variable.
            registerAggregates(e.aggregates(), owner, object);
            return e;
        } catch (const ReportError& e) {
            fail(object, std::string("expressão \"") + text + "\": " + e.what());
        }
    }

    void registerAggregates(std::vector<std::shared_ptr<AggregateCall>>& calls, Band* owner, const std::string& object)
    {
        for (auto& c : calls) {
            // The id is the call's index in t_.aggregates: the first one gets 0, the next 1. The
            // expression and the list share the same call object, so the id set here is seen from
            // both. Reordering or removing entries later would break that match.
            c->id = static_cast<int>(t_.aggregates.size());
            t_.aggregates.push_back({c, owner, object});
        }
    }

    TextTemplate compileText(const std::string& text, const std::string& object, Band* owner)
    {
        try {
            TextTemplate t = TextTemplate::parse(text);
            for (auto& s : t.segments())
                if (s.expr) registerAggregates(s.expr->aggregates(), owner, object);
            return t;
        } catch (const ReportError& e) {
            fail(object, e.what());
        }
    }

    // Takes what QColor understands, such as "red" or "#ff0000". A value that is not a string
    // throws a JSON exception, which fromJson() turns into a ReportError.
    static QColor color(const json& v, const std::string& object)
    {
        QColor c(QString::fromStdString(v.get<std::string>()));
        if (!c.isValid()) fail(object, "cor inválida " + v.dump());
        return c;
    }

    // Changes just the keys that are present. A text object starts from a copy of the default
    // font, so {"bold": true} keeps the family, size and colour of the report.
    void readFont(const json& j, FontSpec& f, const std::string& object = "font")
    {
        if (j.contains("family")) f.family = j["family"].get<std::string>();
        if (j.contains("size")) f.size = j["size"].get<double>();
        if (j.contains("bold")) f.bold = j["bold"].get<bool>();
        if (j.contains("italic")) f.italic = j["italic"].get<bool>();
        if (j.contains("underline")) f.underline = j["underline"].get<bool>();
        if (j.contains("color")) f.color = color(j["color"], object);
    }

    void readPage(const json& j)
    {
        PageSpec& p = t_.page;
        std::string size = lowerAscii(j.value("size", std::string("A4")));
        // Sizes are in millimetres, upright. A "custom" page keeps the PageSpec's own size until
        // the width and height below replace it.
        if (size == "a4") { p.width = 210; p.height = 297; }
        else if (size == "a5") { p.width = 148; p.height = 210; }
        else if (size == "letter") { p.width = 215.9; p.height = 279.4; }
        else if (size != "custom") throw ReportError("tamanho de página desconhecido: " + size);
        // An explicit width or height wins over the named size: "letter" with a width of 200 gives
        // 200 by 279.4.
        if (j.contains("width")) p.width = j["width"].get<double>();
        if (j.contains("height")) p.height = j["height"].get<double>();
        p.landscape = lowerAscii(j.value("orientation", std::string("portrait"))) == "landscape";
        // Turns the page just when it is still upright: A4 becomes 297 by 210, while a custom 300
        // by 100 stays as written.
        if (p.landscape && p.width < p.height) std::swap(p.width, p.height);
        if (j.contains("margins")) {
            auto& m = j["margins"];
            // Three forms: four numbers as left, top, right, bottom; one number for the four
            // sides; or an object whose missing sides keep their defaults. A list of another
            // length falls to the last branch, where value() throws because it needs an object.
            if (m.is_array() && m.size() == 4) {
                p.marginLeft = m[0]; p.marginTop = m[1]; p.marginRight = m[2]; p.marginBottom = m[3];
            } else if (m.is_number()) {
                p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = m.get<double>();
            } else {
                p.marginLeft = m.value("left", p.marginLeft);
                p.marginTop = m.value("top", p.marginTop);
                p.marginRight = m.value("right", p.marginRight);
                p.marginBottom = m.value("bottom", p.marginBottom);
            }
        }
        p.frame = j.value("frame", false);
    }

    static BandType bandType(const std::string& s, const std::string& object)
    {
        // Built once, at the first call. The keys must be lower case, because the lookup lowers
        // the name first.
        static const std::map<std::string, BandType> types = {
            {"pageheader", BandType::PageHeader}, {"pagefooter", BandType::PageFooter},
            {"title", BandType::Title}, {"summary", BandType::Summary}, {"overlay", BandType::Overlay},
            {"child", BandType::Child}, {"masterdata", BandType::MasterData}, {"detaildata", BandType::DetailData},
            {"header", BandType::Header}, {"footer", BandType::Footer},
            {"groupheader", BandType::GroupHeader}, {"groupfooter", BandType::GroupFooter}};
        auto it = types.find(lowerAscii(s));
        if (it == types.end()) fail(object, "tipo de banda desconhecido \"" + s + "\"");
        return it->second;
    }

    // One counter serves bands and objects, so the first unnamed band is "Band1" and an unnamed
    // text inside it "Memo2". The result still goes through claimName(), so a template that uses
    // such a name itself gets the repeated name error.
    std::string autoName(const std::string& prefix) { return prefix + std::to_string(++counter_); }

    // Bands and objects share one set of names.
    void claimName(const std::string& name)
    {
        if (!names_.insert(name).second) fail(name, "nome repetido");
    }

    // forced is the type that the band's place implies, such as Header for a data band's "header";
    // a "type" written there must agree with it. Top-level bands have none and must state their
    // type. The returned pointer belongs to t_.bands.
    Band* readBand(const json& j, std::optional<BandType> forced)
    {
        auto band = std::make_unique<Band>();
        Band* b = band.get();
        b->name = j.value("name", std::string());
        BandType type = forced ? *forced : bandType(j.value("type", std::string()), b->name);
        if (j.contains("type") && forced && bandType(j["type"].get<std::string>(), b->name) != *forced)
            fail(b->name, "tipo de banda não corresponde à sua posição");
        b->bandType = type;
        if (b->name.empty()) b->name = autoName("Band");
        claimName(b->name);
        // Stored before its nested bands are read, so a band comes ahead of its header, footer,
        // groups and details in t_.bands. Moving the unique_ptr does not move the band, so b
        // remains good to use.
        t_.bands.push_back(std::move(band));
        b->height = j.value("height", 0.0);
        b->top = j.value("top", 0.0);
        b->visible = j.value("visible", true);
        b->child = j.value("child", std::string());
        b->startNewPage = j.value("startNewPage", false);
        b->reprintOnNewPage = j.value("reprintOnNewPage", false);
        b->keepTogether = j.value("keepTogether", false);
        if (j.contains("visibleIf")) b->visibleIf = compile(j["visibleIf"].get<std::string>(), b->name, b);
        if (j.contains("beforePrint")) {
            for (auto& a : j["beforePrint"]) {
                Assignment as;
                as.variable = a.at("set").get<std::string>();
                // As with report variables, a value that is not a string is compiled from its JSON
                // text. A missing "set" or "value" makes at() throw, while "when" may be left out.
                as.value = compile(a.at("value").is_string() ? a["value"].get<std::string>() : a["value"].dump(), b->name, b);
                if (a.contains("when")) as.when = compile(a["when"].get<std::string>(), b->name, b);
                b->beforePrint.push_back(std::move(as));
            }
        }
        if (j.contains("objects"))
            for (auto& o : j["objects"]) b->objects.push_back(readObject(o, b));

        // On other types of band these keys are not read, even when the template has them.
        if (type == BandType::MasterData || type == BandType::DetailData) {
            b->dataset = j.value("dataset", std::string());
            // Without a dataset the band defaults to one row; with one the default is 0. A
            // "rowCount" in the template replaces either.
            b->rowCount = j.value("rowCount", b->dataset.empty() ? 1 : 0);
            b->printIfEmpty = j.value("printIfEmpty", false);
            if (j.contains("filter")) b->filter = compile(j["filter"].get<std::string>(), b->name, b);
            if (j.contains("header")) b->header = readBand(j["header"], BandType::Header);
            if (j.contains("footer")) b->footer = readBand(j["footer"], BandType::Footer);
            if (j.contains("groups")) {
                for (auto& g : j["groups"]) {
                    Group grp;
                    // The default argument is evaluated even when the group has a name, so the
                    // counter moves on for each group and later generated names depend on it.
                    grp.name = g.value("name", autoName("GroupHeader"));
                    grp.keepTogether = g.value("keepTogether", false);
                    grp.reprintOnNewPage = g.value("reprintOnNewPage", false);
                    grp.startNewPage = g.value("startNewPage", false);
                    grp.drillDown = g.value("drillDown", false);
                    // A group without a "header" gets an empty one, so grp.header is always a real
                    // band for the lines below. Unless it has a name of its own it takes the
                    // group's: group "G1" yields a band "G1" that findBand() can find.
                    json header = g.value("header", json::object());
                    if (!header.contains("name")) header["name"] = grp.name;
                    grp.header = readBand(header, BandType::GroupHeader);
                    // The group's setting replaces whatever the header itself said about
                    // reprinting.
                    grp.header->reprintOnNewPage = grp.reprintOnNewPage;
                    if (!g.contains("condition")) fail(grp.name, "grupo sem \"condition\"");
                    // Aggregates in the condition are registered under the header band, so the
                    // header has to be read first.
                    grp.condition = compile(g["condition"].get<std::string>(), grp.name, grp.header);
                    if (g.contains("footer")) grp.footer = readBand(g["footer"], BandType::GroupFooter);
                    b->groups.push_back(std::move(grp));
                }
            }
            if (j.contains("details"))
                for (auto& d : j["details"]) b->details.push_back(readBand(d, BandType::DetailData));
        }
        return b;
    }

    static void readFrame(const json& j, FrameSpec& f, const std::string& object)
    {
        if (j.contains("frame")) {
            auto& fr = j["frame"];
            // Sides add up over the calls: "left" and then "top" sets both. "none" is accepted but
            // does not clear a side that is already set.
            auto side = [&](const std::string& s) {
                std::string l = lowerAscii(s);
                if (l == "all") { f.left = f.top = f.right = f.bottom = true; }
                else if (l == "left") f.left = true;
                else if (l == "top") f.top = true;
                else if (l == "right") f.right = true;
                else if (l == "bottom") f.bottom = true;
                else if (l != "none") fail(object, "lado de moldura desconhecido \"" + s + "\"");
            };
            // Takes one side as a string, true as the four sides, false as no change, or a list of
            // side names.
            if (fr.is_string()) side(fr.get<std::string>());
            else if (fr.is_boolean()) { if (fr.get<bool>()) side("all"); }
            else for (auto& s : fr) side(s.get<std::string>());
        }
        if (j.contains("frameWidth")) f.width = j["frameWidth"].get<double>();
        if (j.contains("frameColor")) f.color = color(j["frameColor"], object);
    }

    static Qt::Alignment alignment(const json& j, const std::string& object)
    {
        // The result joins one horizontal and one vertical flag; without either key the text
        // stands at the top left.
        Qt::Alignment a;
        std::string h = lowerAscii(j.value("align", std::string("left")));
        std::string v = lowerAscii(j.value("valign", std::string("top")));
        if (h == "left") a |= Qt::AlignLeft;
        else if (h == "center") a |= Qt::AlignHCenter;
        else if (h == "right") a |= Qt::AlignRight;
        else if (h == "justify") a |= Qt::AlignJustify;
        else fail(object, "alinhamento desconhecido \"" + h + "\"");
        if (v == "top") a |= Qt::AlignTop;
        else if (v == "center") a |= Qt::AlignVCenter;
        else if (v == "bottom") a |= Qt::AlignBottom;
        else fail(object, "alinhamento vertical desconhecido \"" + v + "\"");
        return a;
    }

    // owner is the band that holds the object; aggregates in the object's expressions are
    // registered under it. The name is settled first, so that the errors raised below can quote
    // it.
    std::unique_ptr<View> readObject(const json& j, Band* owner)
    {
        std::string type = lowerAscii(j.value("type", std::string("text")));
        std::string name = j.value("name", std::string());
        if (name.empty()) name = autoName(type == "text" ? "Memo" : type);
        claimName(name);
        std::unique_ptr<View> v;
        if (type == "text") {
            auto t = std::make_unique<TextView>();
            t->font = t_.defaultFont;
            if (j.contains("font")) readFont(j["font"], t->font, name);
            t->align = alignment(j, name);
            t->wordWrap = j.value("wordWrap", true);
            t->stretch = j.value("stretch", false);
            t->shrink = j.value("shrink", false);
            t->format = j.value("format", std::string());
            t->hideZeros = j.value("hideZeros", false);
            std::string text = j.value("text", std::string());
            // The text is compiled here and handed over with assign(), because setText() would
            // parse it without registering its aggregates in the template.
            t->assign(text, compileText(text, name, owner));
            if (j.contains("rules")) {
                // "when" is required. The other fields of a rule are written only for keys the
                // template has.
                for (auto& r : j["rules"]) {
                    FontRule fr;
                    fr.when = compile(r.at("when").get<std::string>(), name, owner);
                    if (r.contains("bold")) fr.bold = r["bold"].get<bool>();
                    if (r.contains("italic")) fr.italic = r["italic"].get<bool>();
                    if (r.contains("underline")) fr.underline = r["underline"].get<bool>();
                    if (r.contains("color")) fr.color = color(r["color"], name);
                    if (r.contains("fill")) fr.fill = color(r["fill"], name);
                    t->rules.push_back(std::move(fr));
                }
            }
            v = std::move(t);
        } else if (type == "line") {
            auto l = std::make_unique<LineView>();
            l->lineWidth = j.value("lineWidth", 0.5);
            if (j.contains("color")) l->color = color(j["color"], name);
            l->diagonal = j.value("diagonal", false);
            v = std::move(l);
        } else if (type == "box") {
            auto b = std::make_unique<BoxView>();
            // A box with no "frame" key is drawn with the four sides. When the key is there,
            // readFrame() further down sets the sides instead.
            if (!j.contains("frame")) b->frame.left = b->frame.top = b->frame.right = b->frame.bottom = true;
            v = std::move(b);
        } else if (type == "picture") {
            auto p = std::make_unique<PictureView>();
            if (j.contains("field")) p->field = compile(j["field"].get<std::string>(), name, owner);
            p->file = j.value("file", std::string());
            p->keepAspect = j.value("keepAspect", true);
            p->center = j.value("center", true);
            v = std::move(p);
        } else if (type == "barcode") {
            auto b = std::make_unique<BarcodeView>();
            b->symbology = lowerAscii(j.value("symbology", std::string("code128")));
            if (b->symbology != "code128" && b->symbology != "qrcode")
                fail(name, "simbologia desconhecida \"" + b->symbology + "\"");
            b->dataText = j.value("data", std::string());
            // The source text is kept next to its compiled form, and aggregates in it are
            // registered as for a text object.
            b->data = compileText(b->dataText, name, owner);
            b->qrEccLevel = j.value("ecc", std::string("L"));
            v = std::move(b);
        } else if (type == "chart") {
            auto c = std::make_unique<ChartView>();
            c->kind = lowerAscii(j.value("kind", std::string("pie")));
            if (c->kind != "pie" && c->kind != "bar") fail(name, "tipo de gráfico desconhecido \"" + c->kind + "\"");
            c->source = j.value("source", std::string());
            if (c->source.empty()) fail(name, "gráfico sem \"source\"");
            // Label and value may be missing and are then empty expressions; the source may not.
            c->label = compile(j.value("label", std::string()), name, owner);
            c->value = compile(j.value("value", std::string()), name, owner);
            c->title = j.value("title", std::string());
            c->legend = j.value("legend", true);
            c->valueFormat = j.value("valueFormat", std::string());
            c->percent = j.value("percent", false);
            v = std::move(c);
        } else {
            fail(name, "tipo de objeto desconhecido \"" + type + "\"");
        }
        // Common to the kinds of object. v is set by now, because the branch for an unknown type
        // throws. Positions and sizes that are left out are 0.
        v->name = name;
        v->left = j.value("left", 0.0);
        v->top = j.value("top", 0.0);
        v->width = j.value("width", 0.0);
        v->height = j.value("height", 0.0);
        v->visible = j.value("visible", true);
        if (j.contains("fill")) v->fill = color(j["fill"], name);
        readFrame(j, v->frame, name);
        if (j.contains("visibleIf")) v->visibleIf = compile(j["visibleIf"].get<std::string>(), name, owner);
        return v;
    }

    // Checks the aggregates that name a band; those without one are passed over. The name must be
    // that of a master or detail band, so naming a page header gives the same error as naming a
    // band that does not exist. Nothing is stored here.
    void resolveAggregateBands()
    {
        for (auto& slot : t_.aggregates) {
            if (!slot.call->band.empty()) {
                Band* b = t_.findBand(slot.call->band);
                if (!b || (b->bandType != BandType::MasterData && b->bandType != BandType::DetailData))
                    fail(slot.objectName, "banda de dados \"" + slot.call->band + "\" não existe");
            }
        }
    }

    ReportTemplate& t_;
    int counter_ = 0;
    std::set<std::string> names_;
};

} // namespace

// Searches each band and then its objects, in the order they were loaded. Loading refuses repeated
// names, so the first match is the only one in a loaded template. Returns null when there is none;
// the template keeps ownership.
ReportObject* ReportTemplate::findObject(const std::string& name) const
{
    for (auto& b : bands) {
        if (b->name == name) return b.get();
        for (auto& o : b->objects)
            if (o->name == name) return o.get();
    }
    return nullptr;
}

// Looks at bands alone, so the name of an object gives null here even though bands and objects
// share their names.
Band* ReportTemplate::findBand(const std::string& name) const
{
    for (auto& b : bands)
        if (b->name == name) return b.get();
    return nullptr;
}

std::unique_ptr<ReportTemplate> ReportTemplate::fromJson(const std::string& text, const std::string& baseDir)
{
    json j;
    // This first try covers text that is not valid JSON. The second covers valid JSON with a
    // missing key or a value of the wrong type; a ReportError raised by the loader passes through
    // it unchanged, with the object's name.
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        throw ReportError(std::string("modelo de relatório inválido: ") + e.what());
    }
    auto t = std::make_unique<ReportTemplate>();
    t->baseDir = baseDir;
    try {
        Loader(*t).load(j);
    } catch (const json::exception& e) {
        throw ReportError(std::string("modelo de relatório inválido: ") + e.what());
    }
    return t;
}

std::unique_ptr<ReportTemplate> ReportTemplate::fromFile(const std::string& path)
{
    // Opened as binary so the bytes reach the parser as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReportError("não foi possível abrir o modelo de relatório \"" + path + "\"");
    std::stringstream ss;
    ss << in.rdbuf();
    // The file's folder becomes the base folder: "modelos/nota.json" gives "modelos", and a bare
    // file name gives an empty one.
    return fromJson(ss.str(), std::filesystem::path(path).parent_path().string());
}

} // namespace platform::report
