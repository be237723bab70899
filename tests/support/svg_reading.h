// Reading back the text of SVG drawings the layer writes: each text element's content and the
// attributes of its start tag, in document order. Knows the layer's own output only (a text
// element holds plain text, no nested elements). Any thread.
#pragma once

#include <string>
#include <vector>

namespace svg_test {

// The contents of the text elements.
std::vector<std::string> svg_texts(const std::string& svg);

// The value of the attribute name of each text element that has it.
std::vector<std::string> svg_text_attributes(const std::string& svg, const std::string& name);

} // namespace svg_test
