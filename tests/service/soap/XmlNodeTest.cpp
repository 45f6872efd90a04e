/*
 * Tests the XmlNode trees that XmlParseHelper::xmlNode builds: names, attributes, inner and outer
 * XML, and the parent, child and sibling links. It also checks that the cached tree is kept while
 * the document stays and is replaced when it changes. Further tests cover path queries that return
 * values, attribute maps, child maps and records, prefix binding for SOAP names, and queries on
 * text that does not parse.
 */
#include "service/soap/XmlNode.h"

#include <gtest/gtest.h>

#include "service/soap/XmlParseHelper.h"

namespace tracker {
namespace {

TEST(XmlNodeTest, CopiesATreeWithItsLinks) {
    // The root has three children: x holding a text, an empty prefixed y, and z mixing the text
    // "3" with the element w.
    XmlParseHelper parser("<root a=\"1\" b=\"2\"><x>t</x><p:y xmlns:p=\"urn:p\"/><z>3<w/></z></root>");
    auto root = parser.xmlNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "root");
    EXPECT_EQ(root->Attributes(), (XmlNode::AttributeMap{{"a", "1"}, {"b", "2"}}));
    // InnerText joins the descendant texts in order: "t" from x and "3" from z.
    EXPECT_EQ(root->InnerText(), "t3");
    EXPECT_EQ(root->InnerXml(), "<x>t</x><p:y xmlns:p=\"urn:p\"/><z>3<w/></z>");
    EXPECT_EQ(root->ParentNode(), nullptr);
    ASSERT_TRUE(root->ChildNodes());
    ASSERT_EQ(root->ChildNodes()->size(), 3u);

    const auto& children = *root->ChildNodes();
    auto x = children[0], y = children[1], z = children[2];
    EXPECT_EQ(root->FirstChild(), x);
    EXPECT_EQ(root->LastChild(), z);
    EXPECT_EQ(x->PreviousSibling(), nullptr);
    EXPECT_EQ(x->NextSibling(), y);
    EXPECT_EQ(y->PreviousSibling(), x);
    EXPECT_EQ(y->NextSibling(), z);
    EXPECT_EQ(z->PreviousSibling(), y);
    EXPECT_EQ(z->NextSibling(), nullptr);
    EXPECT_EQ(x->ParentNode(), root);

    // An element holding only a text has one child: the text node.
    EXPECT_TRUE(x->HasChildNodes());
    ASSERT_EQ(x->ChildNodes()->size(), 1u);
    EXPECT_EQ(x->FirstChild()->Name(), "text");
    EXPECT_EQ(x->FirstChild()->Value(), "t");
    // Text nodes have no attribute map, and an element without attributes also gives nullopt
    // rather than an empty map.
    EXPECT_EQ(x->FirstChild()->Attributes(), std::nullopt);
    EXPECT_EQ(x->OuterXml(), "<x>t</x>");
    EXPECT_EQ(x->Attributes(), std::nullopt);

    EXPECT_EQ(y->Name(), "p:y");
    EXPECT_FALSE(y->HasChildNodes());
    EXPECT_EQ(y->ChildNodes(), std::nullopt);  // only a tree's root always lists its children

    // A list of one node links nothing; a node kept after its tree went has no parent.
    EXPECT_EQ(x->FirstChild()->NextSibling(), nullptr);
    // z's children are the text "3" and the element w, so the last one's previous sibling is the
    // first.
    EXPECT_EQ(z->LastChild()->PreviousSibling(), z->FirstChild());
    // Once the root is released and the document replaced, x's parent link reads as null rather
    // than pointing at a freed node.
    root.reset();
    parser.setDataSource("<other/>");
    EXPECT_EQ(x->ParentNode(), nullptr);
}

TEST(XmlNodeTest, TheTreeFollowsAReplacedDocument) {
    XmlParseHelper parser("<old/>");
    auto first = parser.xmlNode();
    EXPECT_EQ(parser.xmlNode(), first);  // kept while the document stays
    // A root without children lists an empty NodeList, not nullopt.
    EXPECT_EQ(first->ChildNodes(), std::optional<XmlNode::NodeList>(XmlNode::NodeList{}));
    parser.setDataSource("<new><a/></new>");
    ASSERT_TRUE(parser.xmlNode());
    EXPECT_EQ(parser.xmlNode()->Name(), "new");
    // Text that does not parse clears the tree.
    parser.setDataSource("not xml");
    EXPECT_EQ(parser.xmlNode(), nullptr);
}

TEST(XmlNodeTest, QueriesGiveValuesAttributesMapsAndRecords) {
    XmlParseHelper parser(
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<t id=\"1\"><sn>35</sn><tName>A</tName><sn>36</sn><nofield>x</nofield></t>"
        "<t><sn>37</sn>loose</t>"
        "</soap:Body></soap:Envelope>");

    // selectSingleNodeValue gives the first match in document order, and selectNodeValues gives
    // all matches across both t elements.
    EXPECT_EQ(parser.selectSingleNodeValue("//t/sn"), "35");
    EXPECT_EQ(parser.selectNodeValues("//t/sn"), (std::vector<std::string>{"35", "36", "37"}));
    EXPECT_EQ(parser.selectSingleNodeValue("//missing"), std::nullopt);
    EXPECT_EQ(parser.selectNodeValues("//missing"), std::vector<std::string>{});
    EXPECT_EQ(parser.selectSingleNodeAttrs("//t"), (XmlNode::AttributeMap{{"id", "1"}}));
    // The second t has no attributes, so it appears in the list as an empty map.
    EXPECT_EQ(parser.selectNodeAttrs("//t"),
              (std::vector<XmlNode::AttributeMap>{{{"id", "1"}}, XmlNode::AttributeMap{}}));

    // Attributes and texts match as well; only getSingleNode keeps to elements.
    const struct {
        const char* query;
        std::vector<std::string> values;
    } matches[] = {
        {"//t/@id", {"1"}},
        {"//@*", {"1"}},
        {"//t/sn/text()", {"35", "36", "37"}},
        {"//t/text()", {"loose"}},
    };
    for (const auto& m : matches) {
        EXPECT_EQ(parser.selectNodeValues(m.query), m.values) << m.query;
        EXPECT_EQ(parser.selectSingleNodeValue(m.query), m.values.front()) << m.query;
        EXPECT_EQ(parser.selectNodes(m.query)->size(), m.values.size()) << m.query;
        // getSingleNode returns only elements, so attribute and text queries give nothing here
        // even though they match.
        EXPECT_FALSE(parser.getSingleNode(m.query)) << m.query;
    }
    const auto id = parser.selectSingleNode("//t/@id");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->Name(), "id");
    EXPECT_EQ(id->Value(), "1");

    // Child maps: the last of one name wins; text children count under "text".
    EXPECT_EQ(parser.selectNodes("//t"), (std::vector<ChildMap>{{{"sn", "36"}, {"tName", "A"}, {"nofield", "x"}},
                                                                {{"sn", "37"}, {"text", "loose"}}}));

    // Records: children named after fields set them (the last one last), others are skipped.
    auto cars = parser.selectNodesForObject<Car>("//t");
    ASSERT_TRUE(cars);
    ASSERT_EQ(cars->size(), 2u);
    EXPECT_EQ((*cars)[0]->get(Car::sn), "36");
    EXPECT_EQ((*cars)[0]->get(Car::tName), "A");
    EXPECT_EQ((*cars)[1]->get(Car::tName), std::nullopt);
    // A null node converts to a null record.
    EXPECT_EQ(XmlParseHelper::nodeToObject<Car>(parser.getSingleNode("//missing")), nullptr);

    // Prefixed names need the bound prefixes.
    EXPECT_EQ(parser.selectSingleNode("//soap:Body"), nullptr);
    // With the soap prefix bound, the query finds the body, but the node it returns reports no
    // parent.
    auto body = parser.soapXmlSelectSingleNode("//soap:Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->Name(), "soap:Body");
    EXPECT_EQ(body->ParentNode(), nullptr);
    EXPECT_EQ(parser.soapXmlSelectNodes("/soap:Envelope/soap:Body/t")->size(), 2u);
    // The root has one child, the Body, so one entry is listed.
    EXPECT_EQ(parser.childNodesToArray()->size(), 1u);
}

TEST(XmlNodeTest, WithoutADocumentQueriesGiveNone) {
    // An unclosed element does not parse, so there is no document and every query below gives
    // none.
    XmlParseHelper parser("<unclosed>");
    EXPECT_EQ(parser.document(), nullptr);
    EXPECT_EQ(parser.selectSingleNode("//a"), nullptr);
    EXPECT_EQ(parser.selectNodes("//a"), std::nullopt);
    EXPECT_EQ(parser.selectNodeValues("//a"), std::nullopt);
    EXPECT_EQ(parser.selectNodeAttrs("//a"), std::nullopt);
    EXPECT_EQ(parser.selectNodesForObject<Car>("//a"), std::nullopt);
    EXPECT_EQ(parser.childNodesToObject<WeiLan>(), std::nullopt);
    EXPECT_EQ(parser.xmlNode(), nullptr);
}

}  // namespace
}  // namespace tracker
