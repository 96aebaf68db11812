// A report template as loaded from its JSON file (format in README.md): the
// page, the bands and the objects on them. Every band and object can be
// found by name, so the program can hide, show or change it before printing
// (the template is reloaded on every print, so changes never outlive a print).
#pragma once
#include "platform/report/ReportExpression.h"

#include <QColor>
#include <QImage>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::report {

enum class ObjectType { Band, Text, Line, Box, Picture, Barcode, Chart };

enum class BandType {
    PageHeader, PageFooter, Title, Summary, Overlay, Child,
    MasterData, DetailData, Header, Footer, GroupHeader, GroupFooter
};

struct FontSpec {
    std::string family = "DejaVu Sans";
    double size = 8;     // points
    bool bold = false, italic = false, underline = false;
    QColor color = Qt::black;
};

struct FrameSpec {
    bool left = false, top = false, right = false, bottom = false;
    double width = 0.5;  // points
    QColor color = Qt::black;
    bool any() const { return left || top || right || bottom; }
};

// A rule that changes the font when its condition holds ("ANALITICA" = 'NAO' -> bold).
struct FontRule {
    Expression when;
    std::optional<bool> bold, italic, underline;
    std::optional<QColor> color;
    std::optional<QColor> fill;
};

// "set cTotal := cTotal + [VAL_TOTPREST] when C_STATUS = 'A'", run before a band prints.
struct Assignment {
    std::string variable;
    Expression value;
    Expression when;   // empty: always
};

class ReportObject {
public:
    virtual ~ReportObject() = default;
    ObjectType type;
    std::string name;
    bool visible = true;
    Expression visibleIf;      // empty: always
protected:
    explicit ReportObject(ObjectType t) : type(t) {}
};

// Objects placed on a band; geometry in millimetres from the band's top left.
class View : public ReportObject {
public:
    double left = 0, top = 0, width = 0, height = 0;
    FrameSpec frame;
    QColor fill;               // invalid: transparent
protected:
    using ReportObject::ReportObject;
};

class TextView : public View {
public:
    TextView() : View(ObjectType::Text) {}
    // The text as written (with bracketed expressions); setText replaces it.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    const TextTemplate& compiled() const { return compiled_; }
    // Used by the loader, which has already compiled the text.
    void assign(std::string text, TextTemplate compiled) { text_ = std::move(text); compiled_ = std::move(compiled); }

    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool stretch = false;      // grows (and grows its band) to fit the text
    bool shrink = false;       // a text that does not fit its box is printed smaller until it does
    std::string format;        // display format of every expression
    bool hideZeros = false;
    std::vector<FontRule> rules;

private:
    std::string text_;
    TextTemplate compiled_;
};

class LineView : public View {
public:
    LineView() : View(ObjectType::Line) {}
    double lineWidth = 0.5;    // points
    QColor color = Qt::black;
    bool diagonal = false;     // from top-left to bottom-right instead of a vertical/horizontal line
};

class BoxView : public View {
public:
    BoxView() : View(ObjectType::Box) {}
};

class PictureView : public View {
public:
    PictureView() : View(ObjectType::Picture) {}
    // A picture the program gives before printing (the QR code of a document).
    void setPicture(const QImage& image) { picture = image; }
    QImage picture;
    Expression field;          // a field holding the image bytes
    std::string file;          // a picture file (relative to the template's folder)
    bool keepAspect = true;
    bool center = true;
};

class BarcodeView : public View {
public:
    BarcodeView() : View(ObjectType::Barcode) {}
    std::string symbology = "code128";   // "code128" or "qrcode"
    TextTemplate data;                   // the value to encode
    std::string dataText;
    std::string qrEccLevel = "L";        // L, M, Q, H
};

class ChartView : public View {
public:
    ChartView() : View(ObjectType::Chart) {}
    std::string kind = "pie";  // "pie" or "bar"
    std::string source;        // the data band whose rows feed the chart
    Expression label, value;
    std::string title;
    bool legend = true;
    std::string valueFormat;   // the values on the slices in this format (empty: not shown)
    bool percent = false;      // each slice's share of the whole on it
};

class Band;

struct Group {
    std::string name;
    Expression condition;
    bool keepTogether = false;
    bool reprintOnNewPage = false;
    bool startNewPage = false;
    bool drillDown = false;    // collapsible: collapsed until the report is expanded
    Band* header = nullptr;
    Band* footer = nullptr;
};

class Band : public ReportObject {
public:
    Band() : ReportObject(ObjectType::Band) {}
    BandType bandType = BandType::Child;
    double height = 0;
    double top = 0;                      // overlay: offset from the top of the page area
    std::vector<std::unique_ptr<View>> objects;
    std::string child;                   // name of the child band printed after this one
    void setChild(const std::string& name) { child = name; }
    std::vector<Assignment> beforePrint;
    bool startNewPage = false;
    bool reprintOnNewPage = false;       // data headers
    bool keepTogether = false;

    // Data bands.
    std::string dataset;
    Expression filter;                   // rows for which it is false are skipped
    int rowCount = 0;                    // a band without dataset prints this many times
    bool printIfEmpty = false;
    Band* header = nullptr;
    Band* footer = nullptr;
    std::vector<Group> groups;           // outermost first
    std::vector<Band*> details;
};

struct PageSpec {
    double width = 210, height = 297;    // millimetres, as oriented
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    bool landscape = false;
    bool frame = false;
};

class ReportTemplate {
public:
    // Throws ReportError naming the object whose settings or expressions are wrong.
    static std::unique_ptr<ReportTemplate> fromJson(const std::string& text, const std::string& baseDir = {});
    static std::unique_ptr<ReportTemplate> fromFile(const std::string& path);

    std::string name;
    std::string title;
    PageSpec page;
    FontSpec defaultFont;
    bool titleBeforeHeader = true;
    std::vector<std::pair<std::string, Expression>> variables;   // declared variables and their initial values
    std::string baseDir;

    std::vector<std::unique_ptr<Band>> bands;   // every band, any kind
    std::vector<Band*> topLevel;                // in print order: title, data, summary (not headers/children)
    Band* pageHeader = nullptr;
    Band* pageFooter = nullptr;
    Band* title_ = nullptr;
    Band* summary = nullptr;
    std::vector<Band*> overlays;

    ReportObject* findObject(const std::string& name) const;
    Band* findBand(const std::string& name) const;
    template <class T> T* find(const std::string& name) const { return dynamic_cast<T*>(findObject(name)); }

    // Every aggregate call with the band it sits in.
    struct AggregateSlot {
        std::shared_ptr<AggregateCall> call;
        Band* owner = nullptr;
        std::string objectName;
    };
    std::vector<AggregateSlot> aggregates;
};

} // namespace platform::report
