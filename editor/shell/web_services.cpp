/*
 * Supplies the list that pairs each web setting's key with its member, which userdata.cpp turns
 * into "[UI]" readers and writers.
 */
#include "editor/shell/web_services.h"

const std::vector<TWebServices::TKey>& TWebServices::Keys() {
  using W = TWebServices;
  // Text keys hold member pointers, so one list serves every TWebServices object, the current
  // settings as well as the defaults.
  static const std::vector<TKey> keys = {
      {"WebYoutubeHost", &W::YoutubeHost},
      {"WebYoutubeInfoHost", &W::YoutubeInfoHost},
      {"WebYoutubeEmbedHost", &W::YoutubeEmbedHost},
      {"WebYoutubeThumbnailHost", &W::YoutubeThumbnailHost},
      {"WebYoutubeShortHostName", &W::YoutubeShortHostName},
      {"WebVimeoHostName", &W::VimeoHostName},
      {"WebVimeoPlayerHost", &W::VimeoPlayerHost},
      {"WebVimeoInfoHost", &W::VimeoInfoHost},
      {"WebYoutubeExample", &W::YoutubeExample},
      {"WebVimeoExample", &W::VimeoExample},
      {"WebMurvelExample", &W::MurvelExample},
      {"WebCustomExample", &W::CustomExample},
      {"WebRequestTimeout", nullptr},
  };
  return keys;
}
