#include "game/screens/PictureTexture.h"

#include "engine/render/Texture.h"

#include <map>
#include <utility>

std::shared_ptr<engine::Texture> PictureTexture(const PictureRef& picture) {
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        return nullptr;
    }
    // Keyed by the picture itself; a picture that has gone is dropped when its slot is reused.
    static std::map<const Picture*, std::pair<std::weak_ptr<const Picture>, std::shared_ptr<engine::Texture>>>
        made;
    auto found = made.find(picture.get());
    if (found != made.end() && !found->second.first.expired()) {
        return found->second.second;
    }
    // A picture still to be painted is painted when its texture is first drawn (or made ahead for a
    // window), so the screens of a run without one paint nothing.
    std::shared_ptr<engine::Texture> texture =
        picture->painted()
            ? engine::Texture::FromPixels(picture->width, picture->height, picture->rgba())
            : engine::Texture::Later(
                  picture->width, picture->height,
                  [picture] {
                      return engine::Texture::FromPixels(picture->width, picture->height, picture->rgba());
                  },
                  false);
    if (texture) {
        texture->name = picture->name;
    }
    made[picture.get()] = {picture, texture};
    return texture;
}
