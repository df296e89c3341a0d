// Trees of several megabytes, alive side by side and freed in any order,
// keep every node and text they were parsed with.

#include <gtest/gtest.h>

#include "xml/xml_reading.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// count elements <p n="i">text i</p>, and one text longer than a page.
std::string manyNodes(int count, const std::string& tag)
{
    std::string text = "<list>";
    for (int i = 0; i < count; ++i)
        text += "<" + tag + " n=\"" + std::to_string(i) + "\">text " + std::to_string(i) + "</" + tag + ">";
    text += "<long>" + std::string(200000, 'x') + "</long></list>";
    return text;
}

void expectIntact(const pugi::xml_document& doc, int count, const std::string& tag)
{
    int i = 0;
    for (pugi::xml_node p : doc.document_element().children(tag.c_str())) {
        ASSERT_EQ(p.attribute("n").as_int(), i);
        ASSERT_EQ(std::string(p.child_value()), "text " + std::to_string(i));
        ++i;
    }
    EXPECT_EQ(i, count);
    EXPECT_EQ(std::string(doc.document_element().child("long").child_value()), std::string(200000, 'x'));
}

TEST(XmlMemory, LargeTreesFreedInAnyOrderKeepTheirNodes)
{
    constexpr int kCount = 60000;  // some 8 MB of nodes: several blocks each
    const std::string a = manyNodes(kCount, "p");
    const std::string b = manyNodes(kCount, "q");
    auto first = std::make_unique<pugi::xml_document>();
    auto second = std::make_unique<pugi::xml_document>();
    ASSERT_TRUE(vantor::xml::readDocument(*first, a.data(), a.size(), pugi::parse_default, pugi::encoding_utf8));
    ASSERT_TRUE(vantor::xml::readDocument(*second, b.data(), b.size(), pugi::parse_default, pugi::encoding_utf8));
    // Nodes added and removed while the other tree lives.
    for (int i = 0; i < 1000; ++i)
        first->document_element().append_child("extra").text().set(i);
    while (pugi::xml_node extra = first->document_element().child("extra"))
        first->document_element().remove_child(extra);
    expectIntact(*first, kCount, "p");
    first.reset();
    expectIntact(*second, kCount, "q");
    auto third = std::make_unique<pugi::xml_document>();
    ASSERT_TRUE(vantor::xml::readDocument(*third, a.data(), a.size(), pugi::parse_default, pugi::encoding_utf8));
    expectIntact(*second, kCount, "q");
    second.reset();
    expectIntact(*third, kCount, "p");
}

}  // namespace
