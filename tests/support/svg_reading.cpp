/*
 * Finds text elements in SVG source by plain string search, without an XML parser. One pass cuts
 * the source into start tags and contents, and the two public functions each pick one side of that
 * list, in document order. Contents come back as written, with entities undecoded.
 */
#include "svg_reading.h"

namespace svg_test {
namespace {

struct TextElement {
    std::string start_tag; // "<text" up to the closing '>'
    std::string content;
};

std::vector<TextElement> text_elements(const std::string& svg) {
    std::vector<TextElement> elements;
    const std::string open = "<text";
    const std::string close = "</text>";
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at)) {
        const std::size_t tag_end = svg.find('>', at);
        // An element without its end gives npos here and ends the search; those found before it
        // are kept.
        const std::size_t end = tag_end == std::string::npos ? tag_end : svg.find(close, tag_end);
        if (end == std::string::npos)
            break;
        elements.push_back(
            {svg.substr(at, tag_end - at), svg.substr(tag_end + 1, end - tag_end - 1)});
        at = end + close.size();
    }
    return elements;
}

} // namespace

std::vector<std::string> svg_texts(const std::string& svg) {
    std::vector<std::string> texts;
    for (const TextElement& element : text_elements(svg))
        texts.push_back(element.content);
    return texts;
}

std::vector<std::string> svg_text_attributes(const std::string& svg, const std::string& name) {
    std::vector<std::string> values;
    // The leading space keeps a search for x from matching dx="...". Elements without the
    // attribute are skipped, so positions need not match those of svg_texts.
    const std::string opening = " " + name + "=\"";
    for (const TextElement& element : text_elements(svg)) {
        const std::size_t at = element.start_tag.find(opening);
        if (at == std::string::npos)
            continue;
        const std::size_t start = at + opening.size();
        values.push_back(
            element.start_tag.substr(start, element.start_tag.find('"', start) - start));
    }
    return values;
}

} // namespace svg_test
