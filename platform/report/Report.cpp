/*
 * Turns a report template and its data into prepared pages. The Report methods store the template,
 * data sources, variables and handlers, and prepare() builds an Engine that reads them for one
 * run. The Engine walks the data rows, evaluates each band that prints into a PreparedBand and
 * feeds it as a Block to the pagination, which places it by height and hands each full page to the
 * prepared report. Bands are evaluated before they are placed, so page numbers travel as markers
 * in the text. Decoded pictures, text layouts and measured sizes stay with the Report and are
 * reused by later runs.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportBarcode.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <map>
#include <filesystem>
#include <set>
#include <unordered_map>

namespace platform::report {

namespace {

// Size in millimetres that a text needs in a given width (its width may be
// wider when a word does not fit).
QSizeF measureTextSize(const std::string& text, const FontSpec& font, double widthMm, bool wordWrap)
{
    // Measuring happens on a one-pixel image that claims 600 dots per inch, so line breaks are
    // worked out in fine units and do not depend on a screen or printer. At that density k is
    // about 23.6 units a millimetre.
    static const double dpi = 600;
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    const double k = dpi / 25.4;
    QFontMetricsF fm(qtFont(font), &device);
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // An empty text is measured as one space, so it still gets the height of one line.
    if (s.isEmpty()) s = QStringLiteral(" ");
    // The text wraps in the box less 1 mm, the same 1 mm added back to the width below, so a text
    // that just fits measures exactly its box. The lower bound of one unit keeps the width
    // positive for boxes of 1 mm or less; the huge height leaves the text free to grow down.
    QRectF br = fm.boundingRect(QRectF(0, 0, std::max(1.0, (widthMm - 1.0) * k), 1e7),
                                Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0), s);
    return QSizeF(br.width() / k + 1.0, br.height() / k + 0.5);
}

// The sizes texts were measured at, by text, font, width and wrapping: the
// captions and values a report prints again and again (and each step of a
// text made smaller to fit) are measured once. Holds at most a few thousand.
class TextSizes {
public:
    QSizeF operator()(const std::string& text, const FontSpec& font, double widthMm, bool wordWrap)
    {
        // The key must hold everything that changes the size. The zero bytes keep text and family
        // apart, so "ab" in font "c" and "a" in font "bc" differ, and the colour is left out
        // because it does not affect the size. The last byte packs the flags: bold and wrapped
        // gives 1 + 8 = 9.
        std::string key = text;
        key += '\0';
        key += font.family;
        key += '\0';
        const double numeros[] = {font.size, widthMm};
        key.append(reinterpret_cast<const char*>(numeros), sizeof numeros);
        key += static_cast<char>(font.bold | font.italic << 1 | font.underline << 2 | wordWrap << 3);
        if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
        // A full table is emptied whole rather than entry by entry; results are returned by value,
        // so no caller is left holding a removed one.
        if (sizes_.size() >= kMost) sizes_.clear();
        return sizes_.emplace(std::move(key), measureTextSize(text, font, widthMm, wordWrap)).first->second;
    }

private:
    static constexpr size_t kMost = 8192;
    std::unordered_map<std::string, QSizeF> sizes_;
};

// The font made smaller, in steps of a quarter point down to 3 points,
// until the text fits the box in both directions (only across, for a text
// that grows downwards). A text kept on one line that no longer fits there
// at some size goes on as many lines as the box holds at that size, when
// that fits: wordWrap then tells the caller it wraps.
void shrinkToFit(TextSizes& measure, const std::string& text, FontSpec& font, const QRectF& box, bool& wordWrap,
                 bool onlyWidth)
{
    auto fits = [&](bool wrap) {
        const QSizeF need = measure(text, font, box.width(), wrap);
        return (onlyWidth || need.height() <= box.height()) && need.width() <= box.width();
    };
    // Each size is tried as the text stands, then wrapped if it was on one line and the height
    // counts. A 10 point text goes 10, 9.75, 9.5 and so on; the last step is cut to 3 exactly, so
    // 3.1 becomes 3 and not 2.85. A font already at 3 points or less is measured but not changed.
    for (;;) {
        if (fits(wordWrap)) return;
        if (!wordWrap && !onlyWidth && fits(true)) {
            wordWrap = true;
            return;
        }
        if (font.size <= 3.0) break;
        font.size = std::max(3.0, font.size - 0.25);
    }
    // At the smallest size a text that grows downwards wraps rather than
    // running out of its box across.
    if (onlyWidth) wordWrap = true;
}

// Names the object in an error once. An error caught in eval() is caught again in build(), and
// perhaps by an outer object's eval(); the prefix test keeps the innermost name, the one closest
// to the cause.
std::string withObject(const std::string& object, const std::exception& e)
{
    std::string m = e.what();
    if (m.rfind("Objeto \"", 0) == 0) return m;
    return "Objeto \"" + object + "\": " + m;
}

} // namespace

// ---------------------------------------------------------------------------

struct Report::Shared {
    std::map<std::string, QImage> pictures;
    TextLayoutCache layouts;
    TextSizes sizes;
};

// Made on first use and kept for the life of the report, so a second prepare() finds the pictures,
// layouts and sizes of the first.
Report::Shared& Report::shared()
{
    if (!shared_) shared_ = std::make_shared<Shared>();
    return *shared_;
}

// The state of one preparation: prepare() makes a new Engine for each document and calls run()
// once. It holds references to the report, its template and the target pages, which must outlive
// it. As the EvalContext, it answers the variables, fields and aggregates that expressions ask for
// while the bands are built, so their values depend on the current record and on how far the run
// has got.
struct Report::Engine : EvalContext {
    // What the bands send to the pages, in print order.
    struct Block {
        // The Keep and Reprint kinds are marks without a band of their own; they travel in the
        // same stream as the bands so that they act at the right point even when a group is held
        // back. A group opens its keep before its reprint and closes them in the reverse order, so
        // the pairs nest.
        enum Kind { BandBlock, KeepBegin, KeepEnd, PushReprint, PopReprint, NewPage } kind = BandBlock;
        PreparedBand band;
        std::vector<PreparedBand> reprint;   // PushReprint: the bands printed again on each new page
    };
    // The running state of one aggregate. The count grows with each row, null argument or not,
    // while a null value leaves sum, min and max as they were; a null sum therefore means that no
    // value has been added yet.
    struct AggState {
        Value sum;
        int64_t count = 0;
        Value min, max;
    };

    Report& r;
    ReportTemplate& t;
    std::map<std::string, Value> runtime;          // template variables and assignments
    int currentPage = 0;
    int line = 0;
    int suppress = 0;
    int varDepth = 0;
    std::vector<PreparedBand> titleBands;
    std::vector<AggState> agg;
    std::map<const Band*, std::vector<int>> aggTargets, aggResets;
    std::map<std::string, std::vector<ChartView*>> chartsBySource;
    std::map<const ChartView*, std::vector<std::pair<std::string, double>>> chartData;

    // ---- the pages being made: each page goes to the prepared report as
    // soon as it is full, so a long report is never held whole.
    PreparedReport& out;
    int document = 0;
    int pagesMade = 0;
    PreparedPage page;
    double y = 0, contentStart = 0, area = 0, limit = 0;
    std::vector<std::vector<PreparedBand>> reprint;   // headers printed again on each new page
    // Blocks of a group kept together, held until the group is whole.
    std::vector<Block> held;
    int heldDepth = 0;

    Engine(Report& rep, PreparedReport& target, int doc) : r(rep), t(*rep.templ_), out(target), document(doc) {}

    // ---- evaluation context ----
    ReportDataSource* source(std::string_view name)
    {
        auto it = r.sources_.find(upperAscii(name));
        return it == r.sources_.end() ? nullptr : it->second.get();
    }

    // The first match wins: page and line values, then values assigned during the run, then the
    // program's variables, then its provider. DATE and TIME come last, so a program can define its
    // own. TOTALPAGES# answers 0 here because the count is unknown until the run ends; a text
    // piece that is only that name becomes a marker in evalText() instead.
    Value variable(std::string_view name) override
    {
        std::string u = upperAscii(name);
        if (u == "PAGE#") return static_cast<int64_t>(currentPage);
        if (u == "TOTALPAGES#") return static_cast<int64_t>(0);
        if (u == "LINE#") return static_cast<int64_t>(line);
        if (auto it = runtime.find(u); it != runtime.end()) return it->second;
        if (auto it = r.variables_.find(u); it != r.variables_.end()) {
            if (!it->second.expression) return it->second.value;
            // A variable whose expression leads back to itself would recurse until the stack ran
            // out. The depth counts expressions being evaluated inside one another, so a chain of
            // up to 32 variables still works.
            if (++varDepth > 32) { varDepth = 0; throw ReportError("variável \"" + std::string(name) + "\" refere a si mesma"); }
            Value v = it->second.expression->evaluate(*this);
            --varDepth;
            return v;
        }
        if (r.provider_) {
            if (auto v = r.provider_(std::string(name))) return *v;
        }
        if (u == "DATE") return trandor::Date::today();
        if (u == "TIME") return trandor::Time::now();
        throw ReportError("variável \"" + std::string(name) + "\" não existe");
    }

    Value field(std::string_view dataset, std::string_view fieldName) override
    {
        ReportDataSource* s = source(dataset);
        if (!s) throw ReportError("conjunto de dados \"" + std::string(dataset) + "\" não existe");
        // The field name is checked before the record count, so a misspelt field is reported even
        // when the data set is empty; a field that exists there reads as null.
        if (!s->hasField(fieldName))
            throw ReportError("campo \"" + std::string(fieldName) + "\" não existe em \"" + std::string(dataset) + "\"");
        if (s->recordCount() == 0) return {};
        return s->fieldValue(fieldName);
    }

    // The id is the aggregate's index in the template's list, and agg runs parallel to it. Until
    // planAggregates() has sized agg, each id is out of range, which is why an aggregate used in a
    // template variable's starting value throws. A SUM without values answers 0, while MIN and MAX
    // answer null.
    Value aggregate(int id) override
    {
        if (id < 0 || id >= static_cast<int>(agg.size())) throw ReportError("agregado fora de contexto");
        const AggState& a = agg[id];
        const std::string& f = t.aggregates[id].call->function;
        if (f == "COUNT") return a.count;
        if (f == "SUM") return isNull(a.sum) ? Value(int64_t(0)) : a.sum;
        if (f == "AVG") return a.count ? toDouble(a.sum) / static_cast<double>(a.count) : 0.0;
        if (f == "MIN") return a.min;
        return a.max;
    }

    Value eval(const Expression& e, const std::string& object)
    {
        try {
            return e.evaluate(*this);
        } catch (const std::exception& ex) {
            throw ReportError(withObject(object, ex));
        }
    }

    // ---- aggregates ----
    static Value add(const Value& a, const Value& b)
    {
        if (isNull(b)) return a;
        Value bb = isText(b) ? Value(toDouble(b)) : b;
        if (isNull(a)) return bb;
        bool am = std::holds_alternative<trandor::Currency>(a), bm = std::holds_alternative<trandor::Currency>(bb);
        bool ai = std::holds_alternative<int64_t>(a), bi = std::holds_alternative<int64_t>(bb);
        if ((am || ai) && (bm || bi)) {
            if (ai && bi) return std::get<int64_t>(a) + std::get<int64_t>(bb);
            return toMoney(a) + toMoney(bb);
        }
        return toDouble(a) + toDouble(bb);
    }

    void resetAggregates(const Band* at)
    {
        auto it = aggResets.find(at);
        if (it == aggResets.end()) return;
        for (int id : it->second) agg[id] = AggState{};
    }

    // Takes the current row into the aggregates and charts fed by this data band. runData() calls
    // it before pushing the band, so a running total printed on a row already includes that row,
    // while a header printed earlier sees the values just reset.
    void accumulate(const Band* data)
    {
        if (auto it = aggTargets.find(data); it != aggTargets.end()) {
            for (int id : it->second) {
                auto& slot = t.aggregates[id];
                AggState& a = agg[id];
                ++a.count;
                if (!slot.call->argument) continue;
                Value v;
                try {
                    v = Expression::evaluateNode(*slot.call->argument, *this);
                } catch (const std::exception& e) {
                    throw ReportError(withObject(slot.objectName, e));
                }
                a.sum = add(a.sum, v);
                if (!isNull(v)) {
                    if (isNull(a.min) || compareValues(v, a.min) < 0) a.min = v;
                    if (isNull(a.max) || compareValues(v, a.max) > 0) a.max = v;
                }
            }
        }
        if (auto it = chartsBySource.find(upperAscii(data->name)); it != chartsBySource.end()) {
            for (ChartView* c : it->second) {
                std::string label = toText(eval(c->label, c->name));
                double value = toDouble(eval(c->value, c->name));
                // Points pile up until a chart is built; build() takes them and empties the list,
                // so a chart in a group footer shows the rows since it was last built.
                chartData[c].emplace_back(label, value);
            }
        }
    }

    // Which band resets each aggregate and whose rows it adds.
    void planAggregates()
    {
        agg.assign(t.aggregates.size(), AggState{});
        // A header or footer of a data band totals that band's rows and restarts each time the
        // band runs; those of a group restart when the group opens. An aggregate on the data band
        // itself has no reset and runs on to the end of the document.
        std::map<const Band*, std::pair<const Band*, const Band*>> scope;   // owner -> (reset at, default target)
        std::map<const Band*, const Band*> parentOfChild;
        for (auto& b : t.bands)
            if (!b->child.empty())
                if (Band* c = t.findBand(b->child)) parentOfChild.emplace(c, b.get());
        std::function<void(const Band*)> walk = [&](const Band* d) {
            scope[d] = {nullptr, d};
            if (d->header) scope[d->header] = {d, d};
            if (d->footer) scope[d->footer] = {d, d};
            for (auto& g : d->groups) {
                scope[g.header] = {g.header, d};
                if (g.footer) scope[g.footer] = {g.header, d};
            }
            for (auto* det : d->details) walk(det);
        };
        for (auto* d : t.topLevel) walk(d);
        const Band* firstMaster = t.topLevel.empty() ? nullptr : t.topLevel.front();
        for (size_t id = 0; id < t.aggregates.size(); ++id) {
            auto& slot = t.aggregates[id];
            const Band* owner = slot.owner;
            std::set<const Band*> seen;
            // A child band prints after its parent and takes the parent's scope, so the chain is
            // climbed to the band at its top. The set of bands already seen ends the climb when
            // children refer to each other in a ring.
            while (owner && parentOfChild.count(owner) && !seen.count(owner)) {
                seen.insert(owner);
                owner = parentOfChild[owner];
            }
            // Bands outside the walk, such as the title, summary and page footer, find no scope:
            // they total the rows of the first top-level data band and are not reset, which makes
            // a grand total in the summary.
            const Band* resetAt = nullptr;
            const Band* target = firstMaster;
            if (auto it = scope.find(owner); it != scope.end()) {
                resetAt = it->second.first;
                target = it->second.second;
            }
            // A band named in the call changes only whose rows are added; the reset still follows
            // the band the aggregate is printed on.
            if (!slot.call->band.empty()) target = t.findBand(slot.call->band);
            if (resetAt) aggResets[resetAt].push_back(static_cast<int>(id));
            if (target) aggTargets[target].push_back(static_cast<int>(id));
        }
        for (auto& b : t.bands)
            for (auto& o : b->objects)
                if (auto* c = dynamic_cast<ChartView*>(o.get())) chartsBySource[upperAscii(c->source)].push_back(c);
    }

    // ---- bands ----
    void runBeforePrint(Band& b)
    {
        // Assignments run in order and stay in runtime, so a later one sees the earlier ones, and
        // a variable set from its own old value works as a counter from band to band. emitBand()
        // calls this before it tests visibility, so the values may decide whether the band shows,
        // and they are assigned even if it does not.
        for (auto& a : b.beforePrint) {
            if (!a.when.empty() && !toBool(eval(a.when, b.name))) continue;
            runtime[upperAscii(a.variable)] = eval(a.value, b.name);
        }
        if (r.beforePrint_) r.beforePrint_(b);
    }

    bool shows(ReportObject& o)
    {
        if (!o.visible) return false;
        if (!o.visibleIf.empty() && !toBool(eval(o.visibleIf, o.name))) return false;
        return true;
    }

    std::string evalText(const TextTemplate& tt, const std::string& format, bool hideZeros, const std::string& object)
    {
        std::string s;
        for (const auto& seg : tt.segments()) {
            if (!seg.expr) { s += seg.literal; continue; }
            // The page a band lands on is not known yet, so a piece that is only the page number
            // becomes a marker. A page number inside a larger expression is evaluated at once,
            // with the page open at that moment.
            if (seg.expr->isPageNumber()) { s += kPageMarker; continue; }
            if (seg.expr->isTotalPages()) { s += kTotalPagesMarker; continue; }
            Value v = eval(*seg.expr, object);
            // Only the zero itself is dropped, not the text around it: "Total: " followed by a
            // zero value prints "Total: ".
            if (hideZeros && isNumeric(v) && toDouble(v) == 0) continue;
            s += formatValue(v, format);
        }
        return s;
    }

    // Pictures read from fields, by their bytes: the same picture on every
    // page (a logo) is decoded once and shared by the pages, the preview and
    // the PDF (which writes it once).
    QImage picture(std::string bytes)
    {
        auto& pictures = r.shared().pictures;
        if (auto it = pictures.find(bytes); it != pictures.end()) return it->second;
        QImage img;
        QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // The bytes are first tried as an image file, then as base64 text of one. If both fail the
        // null image is kept too, so the same bad bytes are not decoded again on the next row.
        if (!img.loadFromData(data)) img.loadFromData(QByteArray::fromBase64(data));
        if (pictures.size() >= 64) pictures.clear();
        return pictures.emplace(std::move(bytes), img).first->second;
    }

    // A text without page markers is laid out now, in its final font and
    // box (inside the small padding the painter keeps), once for repeated
    // texts; pages draw its glyphs as they are.
    void layOut(PreparedItem& it)
    {
        if (it.text.empty() || it.text.find(kPageMarker.front()) != std::string::npos) return;
        it.layout = layOutItemText(it, it.text, &r.shared().layouts);
        it.laidOut = true;
    }

    // Evaluates the band's objects for the current record into items with fixed values. The
    // program's handler sees each object before the visibility test, so it can hide or show it.
    // The handler works on the template's own objects, so what it changes stays changed for the
    // next row until something sets it back.
    PreparedBand build(Band& b)
    {
        PreparedBand pb;
        pb.name = b.name;
        pb.type = b.bandType;
        pb.height = b.height;
        for (auto& op : b.objects) {
            View& o = *op;
            if (r.beforePrint_) r.beforePrint_(o);
            if (!shows(o)) continue;
            PreparedItem it;
            it.name = o.name;
            it.rect = QRectF(o.left, o.top, o.width, o.height);
            it.frame = o.frame;
            it.fill = o.fill;
            try {
                switch (o.type) {
                case ObjectType::Text: {
                    auto& tv = static_cast<TextView&>(o);
                    it.kind = PreparedItem::Text;
                    it.text = evalText(tv.compiled(), tv.format, tv.hideZeros, o.name);
                    it.font = tv.font;
                    it.align = tv.align;
                    it.wordWrap = tv.wordWrap;
                    // Rules are applied in order and set only what they name, so a later match
                    // overrides an earlier one. They come before fitting because bold or underline
                    // can change the room the text needs.
                    for (auto& rule : tv.rules) {
                        if (!toBool(eval(rule.when, o.name))) continue;
                        if (rule.bold) it.font.bold = *rule.bold;
                        if (rule.italic) it.font.italic = *rule.italic;
                        if (rule.underline) it.font.underline = *rule.underline;
                        if (rule.color) it.font.color = *rule.color;
                        if (rule.fill) it.fill = *rule.fill;
                    }
                    // Markers are measured as 999, leaving room for three-digit page numbers.
                    // Shrinking comes before stretching, so the height is worked out for the final
                    // font size and wrapping.
                    if (tv.shrink && !it.text.empty())
                        shrinkToFit(r.shared().sizes, substitutePageMarkers(it.text, 999, 999), it.font, it.rect,
                                    it.wordWrap, tv.stretch);
                    if (tv.stretch) {
                        double need = r.shared().sizes(substitutePageMarkers(it.text, 999, 999), it.font, o.width,
                                                       it.wordWrap).height();
                        // The box grows but never gets smaller, and the band grows with it while
                        // the other objects keep their places. A text at 1 mm that needs 9 mm in a
                        // 5 mm band makes the band 10 mm high.
                        if (need > it.rect.height()) it.rect.setHeight(need);
                        pb.height = std::max(pb.height, it.rect.bottom());
                    }
                    layOut(it);
                    break;
                }
                case ObjectType::Line: {
                    auto& lv = static_cast<LineView&>(o);
                    it.kind = PreparedItem::Line;
                    it.lineWidth = lv.lineWidth;
                    it.lineColor = lv.color;
                    it.diagonal = lv.diagonal;
                    break;
                }
                case ObjectType::Box:
                    it.kind = PreparedItem::Box;
                    break;
                case ObjectType::Picture: {
                    auto& pv = static_cast<PictureView&>(o);
                    it.kind = PreparedItem::Picture;
                    it.keepAspect = pv.keepAspect;
                    it.center = pv.center;
                    // A picture set directly on the object wins over its field, and the field over
                    // its file; a field that comes out empty does not fall back to the file.
                    if (!pv.picture.isNull()) it.image = pv.picture;
                    else if (!pv.field.empty()) {
                        Value v = eval(pv.field, o.name);
                        std::string bytes = toText(v);
                        if (!bytes.empty()) it.image = picture(std::move(bytes));
                    } else if (!pv.file.empty()) {
                        std::filesystem::path p(pv.file);
                        if (p.is_relative() && !t.baseDir.empty()) p = std::filesystem::path(t.baseDir) / p;
                        it.image.load(QString::fromStdString(p.string()));
                    }
                    break;
                }
                case ObjectType::Barcode: {
                    auto& bv = static_cast<BarcodeView&>(o);
                    it.kind = PreparedItem::Barcode;
                    it.barcodeData = evalText(bv.data, {}, false, o.name);
                    // An empty code leaves the loop step here, before the item is added, so
                    // nothing is printed for it, not even its frame.
                    if (it.barcodeData.empty()) continue;
                    BarcodeModules m = encodeBarcode(bv.symbology, it.barcodeData, bv.qrEccLevel);
                    it.modules = std::move(m.modules);
                    it.squareSymbol = m.square;
                    break;
                }
                case ObjectType::Chart: {
                    auto& cv = static_cast<ChartView&>(o);
                    it.kind = PreparedItem::Chart;
                    it.chartKind = cv.kind;
                    it.chartTitle = cv.title;
                    it.chartLegend = cv.legend;
                    it.chartValueFormat = cv.valueFormat;
                    it.chartPercent = cv.percent;
                    // The points go to this item and the list starts again empty, so the next
                    // printing of the same chart does not repeat them.
                    it.chartPoints = std::move(chartData[&cv]);
                    chartData[&cv].clear();
                    break;
                }
                case ObjectType::Band:
                    break;
                }
            } catch (const std::exception& e) {
                throw ReportError(withObject(o.name, e));
            }
            pb.items.push_back(std::move(it));
        }
        return pb;
    }

    // The band and its visible children, or nothing when it does not print.
    std::vector<PreparedBand> emitBand(Band* b, int depth = 0)
    {
        std::vector<PreparedBand> out;
        // Inside a collapsed group nothing is evaluated, so neither assignments nor the handler
        // run. The depth limit ends a ring of child bands, such as A naming B and B naming A,
        // which the test of a band against itself below does not catch.
        if (!b || suppress > 0 || depth > 64) return out;
        runBeforePrint(*b);
        if (!shows(*b)) return out;
        out.push_back(build(*b));
        if (!b->child.empty()) {
            Band* c = t.findBand(b->child);
            if (c && c != b) {
                auto more = emitBand(c, depth + 1);
                for (auto& m : more) out.push_back(std::move(m));
            }
        }
        return out;
    }

    // Sends the band (and its visible children) to the pages; answers a copy
    // of what printed when `copy` (a header printed again on new pages).
    std::vector<PreparedBand> push(Band* b, bool copy = false)
    {
        // The page break goes out before the band is evaluated, so outside a held group its
        // expressions already see the new page's number. A collapsed group must not break pages
        // for bands it does not print.
        if (b && b->startNewPage && suppress == 0) marker(Block::NewPage);
        auto bands = emitBand(b);
        std::vector<PreparedBand> copies;
        // Copied before the bands are moved into the stream. A header repeated on later pages
        // therefore shows the values it had when first printed; it is not evaluated again.
        if (copy) copies = bands;
        for (auto& pb : bands) feed(Block{Block::BandBlock, std::move(pb), {}});
        return copies;
    }

    void marker(Block::Kind k, std::vector<PreparedBand> bands = {}) { feed(Block{k, {}, std::move(bands)}); }

    void runData(Band* d)
    {
        // A data band switched off (by the template or the program) takes its
        // header, footer, groups and details with it; visibleIf hides single rows.
        if (!d->visible) return;
        ReportDataSource* src = nullptr;
        if (!d->dataset.empty()) {
            src = source(d->dataset);
            if (!src) throw ReportError("Objeto \"" + d->name + "\": conjunto de dados \"" + d->dataset + "\" não existe");
        }
        resetAggregates(d);
        // The matching record numbers are collected first, with each record made current so that
        // the filter can read it. This allows the loop below to step back to an earlier row and to
        // know which one is last.
        std::vector<int> rows;
        if (src) {
            int n = src->recordCount();
            for (int i = 1; i <= n; ++i) {
                src->setRecNo(i);
                if (d->filter.empty() || toBool(eval(d->filter, d->name))) rows.push_back(i);
            }
        } else {
            for (int i = 1; i <= d->rowCount; ++i) rows.push_back(i);
        }
        // With no rows and printIfEmpty, only the header and footer print, and their aggregates
        // show the values just reset above.
        if (rows.empty() && !d->printIfEmpty) return;
        auto go = [&](size_t idx) {
            if (src && idx < rows.size()) src->setRecNo(rows[idx]);
        };
        go(0);
        bool headerPushed = false;
        if (d->header) {
            auto again = push(d->header, d->header->reprintOnNewPage);
            if (!again.empty()) { marker(Block::PushReprint, std::move(again)); headerPushed = true; }
        }
        const size_t ng = d->groups.size();
        std::vector<std::string> keys(ng);
        std::vector<bool> collapsed(ng, false), reprinted(ng, false);
        auto groupKey = [&](size_t g) { return toText(eval(d->groups[g].condition, d->groups[g].name)); };
        // Opens a group for the current row. The page break comes before the keep mark, so it is
        // not part of the held group, and the aggregates are reset before the header is evaluated.
        auto openGroup = [&](size_t g) {
            Group& grp = d->groups[g];
            if (grp.startNewPage && suppress == 0) marker(Block::NewPage);
            resetAggregates(grp.header);
            if (grp.keepTogether) marker(Block::KeepBegin);
            auto again = push(grp.header, grp.reprintOnNewPage);
            reprinted[g] = !again.empty();
            if (reprinted[g]) marker(Block::PushReprint, std::move(again));
            collapsed[g] = grp.drillDown && !r.drillDownExpanded_;
            // Suppression is a counter because groups and details nest. It starts after the
            // header, which still prints, and it does not stop accumulate(), so totals outside the
            // collapsed group still include its rows.
            if (collapsed[g]) ++suppress;
        };
        auto closeGroup = [&](size_t g) {
            Group& grp = d->groups[g];
            if (collapsed[g]) { --suppress; collapsed[g] = false; }
            else if (grp.footer) push(grp.footer);
            if (reprinted[g]) marker(Block::PopReprint);
            if (grp.keepTogether) marker(Block::KeepEnd);
        };
        for (size_t idx = 0; idx < rows.size(); ++idx) {
            go(idx);
            line = static_cast<int>(idx) + 1;
            std::vector<std::string> newKeys(ng);
            for (size_t g = 0; g < ng; ++g) newKeys[g] = groupKey(g);
            size_t level = 0;
            // The first row opens all groups. Later, the outermost group whose key changed closes
            // and reopens together with those inside it: keys (SP, A) to (SP, B) affect the second
            // group only, but (SP, A) to (RJ, A) restart both, though the inner key is the same.
            if (idx > 0) {
                level = ng;
                for (size_t g = 0; g < ng; ++g)
                    if (newKeys[g] != keys[g]) { level = g; break; }
                if (level < ng) {
                    // The change is noticed on the first row of the next group, so the data steps
                    // back one row for the footers to read the fields of the group they close,
                    // then forward again. Inner groups close before outer ones.
                    go(idx - 1);
                    for (size_t g = ng; g-- > level;) closeGroup(g);
                    go(idx);
                }
            }
            for (size_t g = level; g < ng; ++g) openGroup(g);
            keys = newKeys;
            accumulate(d);
            push(d);
            for (Band* det : d->details) {
                runData(det);
                // A detail may read the same data source and move its record, so this band's row
                // is made current again after each detail. The line number, which a detail also
                // overwrites, is restored below.
                go(idx);
            }
            line = static_cast<int>(idx) + 1;
        }
        if (!rows.empty()) {
            go(rows.size() - 1);
            for (size_t g = ng; g-- > 0;) closeGroup(g);
        }
        // The footer goes out before the header's reprint ends, so if the footer falls on a new
        // page the header is repeated above it.
        if (d->footer) push(d->footer);
        if (headerPushed) marker(Block::PopReprint);
    }

    // ---- pagination ----
    void place(PreparedBand b)
    {
        b.top = y;
        y += b.height;
        page.bands.push_back(std::move(b));
    }

    // The page header is evaluated afresh for each page, with whatever record is current. Title
    // bands were evaluated once by run() and appear only on the first page. Repeated headers are
    // copied, since later pages need them too.
    void startPage()
    {
        page = PreparedPage{};
        page.page = t.page;
        page.document = document;
        page.pageNo = pagesMade + 1;
        currentPage = page.pageNo;
        y = 0;
        const bool first = pagesMade == 0;
        if (first && t.titleBeforeHeader) for (auto& b : titleBands) place(b);
        for (auto& b : emitBand(t.pageHeader)) place(std::move(b));
        if (first && !t.titleBeforeHeader) for (auto& b : titleBands) place(b);
        for (const auto& bands : reprint)
            for (const auto& b : bands) place(b);
        // Where the body begins on this page. A height above this mark means that body bands have
        // been placed, which the break tests rely on.
        contentStart = y;
    }

    void closePage()
    {
        currentPage = page.pageNo;
        auto footer = emitBand(t.pageFooter);
        double h = 0;
        for (auto& b : footer) h += b.height;
        // Pushes the footer to the bottom of the printable area: with 277 mm and a 15 mm footer it
        // starts at 262. If the body already reaches further down, the footer follows it instead
        // of being drawn over it.
        y = std::max(y, area - h);
        for (auto& b : footer) place(std::move(b));
        // Overlays are placed at their own template position and leave the current height alone,
        // so they may cover or lie under nothing in particular of the page's flow.
        for (Band* o : t.overlays) {
            for (auto& b : emitBand(o)) {
                b.top = o->top;
                page.bands.push_back(std::move(b));
            }
        }
        out.addPage(std::move(page));
        ++pagesMade;
        page = PreparedPage{};
    }

    void breakPage()
    {
        closePage();
        startPage();
    }

    // Takes a block as the bands send it: placed at once, unless it belongs
    // to a group kept together, which is placed once it is whole.
    void feed(Block&& b)
    {
        // The depth counts keeps within keeps, so the stream is held from the outermost beginning
        // to its matching end. Marks for new pages and repeated headers are held too, which
        // preserves their order among the bands.
        if (heldDepth > 0 || b.kind == Block::KeepBegin) {
            if (b.kind == Block::KeepBegin) ++heldDepth;
            else if (b.kind == Block::KeepEnd) --heldDepth;
            held.push_back(std::move(b));
            if (heldDepth == 0) layOut();
            return;
        }
        layOut(b);
    }

    // The group held whole (nested groups kept together within it too).
    void layOut()
    {
        std::vector<Block> blocks = std::move(held);
        held.clear();
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].kind == Block::KeepBegin) {
                double total = 0;
                int depth = 0;
                for (size_t j = i + 1; j < blocks.size(); ++j) {
                    if (blocks[j].kind == Block::KeepBegin) ++depth;
                    else if (blocks[j].kind == Block::KeepEnd) { if (depth-- == 0) break; }
                    else if (blocks[j].kind == Block::BandBlock) total += blocks[j].band.height;
                }
                // Breaks before the group only if it does not fit here, the page already has
                // content, and a page with the same start would hold it. With a limit of 262,
                // content starting at 20 and y at 200, a group of 80 moves to the next page, but
                // one of 250 exceeds the 242 available and flows on from here. Nested keeps are
                // tested again when reached.
                if (y + total > limit + 1e-6 && y > contentStart + 1e-6 && total <= limit - contentStart)
                    breakPage();
                continue;
            }
            layOut(blocks[i]);
        }
    }

    void layOut(Block& blk)
    {
        switch (blk.kind) {
        case Block::BandBlock:
            // A band that does not fit starts a new page unless this one is still empty; a band
            // taller than a whole page is placed anyway, as breaking for it would never help. The
            // small tolerance absorbs rounding from adding many heights.
            if (y + blk.band.height > limit + 1e-6 && y > contentStart + 1e-6) breakPage();
            place(std::move(blk.band));
            break;
        case Block::KeepBegin:
        case Block::KeepEnd:
            break;
        case Block::NewPage:
            // Does nothing on a page without body content, so two marks in a row, from a group and
            // its header, leave no blank page.
            if (y > contentStart + 1e-6) breakPage();
            break;
        case Block::PushReprint:
            // The header itself has already passed as a normal band, so the copy takes effect from
            // the next page started.
            reprint.push_back(std::move(blk.reprint));
            break;
        case Block::PopReprint:
            if (!reprint.empty()) reprint.pop_back();
            break;
        }
    }

    // Prepares the document; answers the number of pages it made.
    int run()
    {
        const PageSpec& ps = t.page;
        area = ps.height - ps.marginTop - ps.marginBottom;
        const double footerReserve = (t.pageFooter && t.pageFooter->visible) ? t.pageFooter->height : 0;
        // Body bands stop at this limit, while the footer may use the whole area: 277 mm with a 15
        // mm footer leaves 262 for the body.
        limit = area - footerReserve;
        // Puts each source that has records on its first one, so that variables, the title and the
        // first page header can read fields before a data band runs.
        for (auto& [name, s] : r.sources_)
            if (s->recordCount() > 0) s->setRecNo(1);
        // Declared variables start with their template value unless the program set them.
        for (auto& [name, e] : t.variables)
            if (!r.variables_.count(upperAscii(name))) runtime[upperAscii(name)] = eval(e, "variável " + name);
        planAggregates();
        titleBands = emitBand(t.title_);
        startPage();
        for (Band* d : t.topLevel) runData(d);
        if (t.summary) push(t.summary);
        if (!held.empty()) layOut();   // a group left open
        closePage();
        // The total is known only now; it is set on the pages of this document, and their markers
        // are replaced when they are drawn.
        out.setTotalPages(document, pagesMade);
        return pagesMade;
    }
};

// ---------------------------------------------------------------------------

Report::Report() = default;
Report::~Report() = default;

// Replaces the template only; data sources, variables and pages already prepared stay. If loading
// throws, the assignment is not reached and the previous template remains.
void Report::loadFromFile(const std::string& path)
{
    templ_ = ReportTemplate::fromFile(path);
}

void Report::loadFromJson(const std::string& text, const std::string& baseDir)
{
    templ_ = ReportTemplate::fromJson(text, baseDir);
}

ReportTemplate& Report::reportTemplate()
{
    if (!templ_) throw ReportError("nenhum modelo de relatório carregado");
    return *templ_;
}

// Answers null without a template, unlike reportTemplate(), which throws.
ReportObject* Report::findObject(const std::string& name) const
{
    return templ_ ? templ_->findObject(name) : nullptr;
}

void Report::removeDataSource(const std::string& name) { sources_.erase(upperAscii(name)); }

// Names are stored in upper case, the form the Engine looks them up in, so their case does not
// matter. A source set under an existing name replaces it.
void Report::setDataSource(const std::string& name, std::shared_ptr<ReportDataSource> source)
{
    sources_[upperAscii(name)] = std::move(source);
}

void Report::clearDatasets() { sources_.clear(); }

void Report::setVariable(const std::string& name, Value value) { variables_[upperAscii(name)] = Var{std::move(value), std::nullopt}; }

// The expression is parsed here but evaluated each time the variable is read, so it follows the
// current record. If parsing fails, an earlier variable of the same name is left as it was.
void Report::setVariableExpression(const std::string& name, const std::string& expression)
{
    try {
        variables_[upperAscii(name)] = Var{{}, Expression::parse(expression)};
    } catch (const ReportError& e) {
        throw ReportError("variável \"" + name + "\": " + e.what());
    }
}

void Report::clearVariables() { variables_.clear(); }

void Report::setValueProvider(std::function<std::optional<Value>(const std::string&)> provider) { provider_ = std::move(provider); }

void Report::setBeforePrint(std::function<void(ReportObject&)> handler) { beforePrint_ = std::move(handler); }

// Read while groups are opened, so a change shows only after the next prepare().
void Report::setDrillDownExpanded(bool expanded) { drillDownExpanded_ = expanded; }

bool Report::drillDownExpanded() const { return drillDownExpanded_; }

// Adds one document to the prepared pages, or replaces them all when not appending. If a second
// document fails after three pages exist, the report is cut back to those three; without append,
// the old pages are already gone by then. The document number advances only on success, and each
// document counts its pages from 1 with a total of its own.
bool Report::prepare(bool append)
{
    if (!templ_) throw ReportError("nenhum modelo de relatório carregado");
    if (!append) { prepared_.clear(); documents_ = 0; }
    const int before = prepared_.pageCount();
    int made = 0;
    try {
        Engine engine(*this, prepared_, documents_);
        made = engine.run();
    } catch (...) {
        prepared_.truncate(before);   // a failed preparation adds nothing
        throw;
    }
    if (made == 0) return false;
    ++documents_;
    return true;
}

PreparedReport& Report::prepared() { return prepared_; }
const PreparedReport& Report::prepared() const { return prepared_; }

} // namespace platform::report
