/*
 * Collects C++ source text for a layer's tags and buttons and prints it in sections ready to
 * paste. Each add call appends to one or more strings, so the output keeps the order of the calls;
 * write() prints them all without emptying them.
 */
#include "layout/developer_snippets.h"

#include "engine/log.h"

namespace VQEngine {

namespace {
// Yields a condition with no body, so the caller must append the statement it guards.
std::string touchTest(int tag) {
    const std::string child = "getChildByTag(" + std::to_string(tag) + ")";
    return "if (" + child + "->boundingBox().containsPoint(location))";
}

std::string childVisible(int tag, bool visible) {
    return "getChildByTag(" + std::to_string(tag) + ")->setVisible(" +
           (visible ? "true" : "false") + ");\n";
}
}  // namespace

void DeveloperSnippets::addTagDefinition(const std::string& baseName, int index) {
    // The base name Play with index 3 gives "#define kTag_Play", a tab, then 3.
    tagDefinitions_ += "#define kTag_" + baseName + "\t" + std::to_string(index) + "\n";
}

// className_ goes into the text at this point, so it must be set before the first button is added.
void DeveloperSnippets::addButton(const std::string& handler, int tag) {
    functionDefinitions_ += "void " + handler + "(engine::Ref* button);\n";
    redirection_ += "if (tag==" + std::to_string(tag) + ") " + handler + "(button);\n";
    functionImplementations_ += "void " + className_ + "::" + handler +
                                "(engine::Ref* button) {\n"
                                "    engine::trace(\"DEBUG: Opt: %p\\n\", (void*)button);\n"
                                "}\n";
}

void DeveloperSnippets::addSpriteButton(const std::string& handler, int tag) {
    functionDefinitions_ += "void " + handler + "();\n";
    functionImplementations_ += "void " + className_ + "::" + handler +
                                "() {\n"
                                "    engine::trace(\"DEBUG: Opt: Do something here \\n\");\n"
                                "}\n";
    spriteButtonsBegan_ += touchTest(tag) + " " + childVisible(tag, true);
    // Only the handler call is guarded by the touch test. The hiding is a separate statement, so
    // the generated code hides the child on every lift, also one that slid off it.
    spriteButtonsEnded_ +=
        touchTest(tag) + " " + handler + "();\n" + childVisible(tag, false) + "\n";
}

void DeveloperSnippets::write() const {
    engine::log("\n** Node Tag Definition, paste in interface **\n\n %s", tagDefinitions_.c_str());
    // Pairs each heading with a pointer to its string, so no text is copied; the array's order is
    // the printing order.
    const std::pair<const char*, const std::string*> sections[] = {
        {"\n** Node Tag Definition, paste in interface **\n\n", &tagDefinitions_},
        {"\n** Function Definition, paste in interface **\n\n", &functionDefinitions_},
        {"\n** Redirection Logic, paste inside redirector function **\n\n", &redirection_},
        {"\n** Function Implementation, paste in implementation **\n\n", &functionImplementations_},
        {"\n** Redirection logic for sprite buttons, Paste in Touches Began **\n\n",
         &spriteButtonsBegan_},
        {"\n** Invisible Logic, Paste in Touches End **\n\n", &spriteButtonsEnded_},
    };
    for (const auto& [header, text] : sections) {
        engine::trace("%s%s", header, text->c_str());
    }
}

}  // namespace VQEngine
