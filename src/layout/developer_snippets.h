#pragma once

#include <string>

namespace VQEngine {

// Paste-ready source the scene manager writes while it builds a screen: tag constants,
// handler declarations and bodies, redirector lines and the touch logic of sprite buttons.
// It only informs whoever writes the screen; nothing reads it back.
class DeveloperSnippets {
  public:
    explicit DeveloperSnippets(std::string className) : className_(std::move(className)) {}

    // One line per visited item, under its own index.
    void addTagDefinition(const std::string& baseName, int index);
    // A menu button (or toggle) that reaches the redirector under `tag`.
    void addButton(const std::string& handler, int tag);
    // A pair of plain sprites acting as a button, found by `tag` in touch handlers.
    void addSpriteButton(const std::string& handler, int tag);

    const std::string& tagDefinitions() const { return tagDefinitions_; }
    // The tag definitions to the log, then every section after its header to the trace.
    void write() const;

  private:
    std::string className_;
    std::string tagDefinitions_;
    std::string functionDefinitions_;
    std::string redirection_;
    std::string functionImplementations_;
    std::string spriteButtonsBegan_;
    std::string spriteButtonsEnded_;
};

}  // namespace VQEngine
