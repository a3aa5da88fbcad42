/*
 * Converts sprite entries to and from their stored form and looks them up in a sheet. One table of
 * names serves both directions, so what get writes for a drawing is what set accepts.
 */
#include "platform/ui/sprite_sheet.h"

#include <utility>

#include "platform/core/errors.h"
#include "platform/core/record.h"
#include "platform/core/registry.h"

namespace rt {
namespace {

// Each SpriteDraw value needs a row here: without one, set rejects its name and drawName writes it
// as "box".
constexpr std::pair<std::string_view, SpriteDraw> kDraws[] = {
    {"rect", SpriteDraw::Rect},   {"box", SpriteDraw::Box},       {"coin", SpriteDraw::Coin},
    {"heart", SpriteDraw::Heart}, {"key", SpriteDraw::Key},       {"chest", SpriteDraw::Chest},
    {"ball", SpriteDraw::Ball},   {"circle", SpriteDraw::Circle}, {"figure", SpriteDraw::Figure},
    {"model", SpriteDraw::Model},
};

std::string_view drawName(SpriteDraw d) {
    for (const auto& [name, draw] : kDraws)
        if (draw == d) return name;
    return "box";
}

} // namespace

RT_CLASS(SpriteSheet) { cls.field("sprites", &SpriteSheet::sprites); }

Value FieldTraits<SpriteEntry>::get(const SpriteEntry& e) {
    return Record::make({{"name", e.name},
                         {"draw", std::string(drawName(e.draw))},
                         {"mesh", e.mesh},
                         {"material", e.material},
                         {"tint", e.tint},
                         {"pose", e.pose}});
}

// Everything is read into a local entry and moved into place last, so a FormatError leaves the
// target as it was.
void FieldTraits<SpriteEntry>::set(SpriteEntry& m, const Value& v) {
    Record r(v, "sprite", {"name", "draw", "mesh", "material", "tint", "pose"});
    SpriteEntry e;
    e.name = r.at("name").asString("sprite name");
    if (e.name.empty()) throw FormatError("a sprite needs a name");
    const std::string draw = r.at("draw").asString("sprite draw");
    bool known = false;
    for (const auto& [name, kind] : kDraws)
        if (draw == name) e.draw = kind, known = true;
    if (!known) throw FormatError("sprite \"" + e.name + "\" has no drawing called \"" + draw + "\"");
    if (const Value* mesh = r.find("mesh")) e.mesh = mesh->asString("sprite mesh");
    if (const Value* material = r.find("material")) e.material = material->asString("sprite material");
    if (const Value* tint = r.find("tint")) e.tint = tint->asColor("sprite tint");
    if (const Value* pose = r.find("pose")) e.pose = pose->asString("sprite pose");
    if (e.draw == SpriteDraw::Model && e.mesh.empty())
        throw FormatError("sprite \"" + e.name + "\" draws a model but names no mesh");
    m = std::move(e);
}

// With duplicate names the first entry wins. The pointer refers into the vector, so changing
// `sprites` may leave it dangling.
const SpriteEntry* SpriteSheet::find(std::string_view name) const {
    for (const SpriteEntry& e : sprites)
        if (e.name == name) return &e;
    return nullptr;
}

// Entries are matched by address, so `entry` must be an element of this sheet; a copy gives -1.
// For a sheet of rect, coin, figure and model, the figure is picture 0 and the model picture 1.
int SpriteSheet::pictureIndex(const SpriteEntry& entry) const {
    int index = 0;
    for (const SpriteEntry& e : sprites) {
        if (&e == &entry) return entry.picture() ? index : -1;
        if (e.picture()) ++index;
    }
    return -1;
}

} // namespace rt
