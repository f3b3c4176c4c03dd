#pragma once

// Where the web-frame dialog finds the two video services and what it shows as example addresses: one
// table of settings, each a key of the settings file ("[UI]"). Hosts with a scheme are request bases
// ("https://host[:port]"); the bare host names are what an address is searched for. Tests point every
// base at a server of their own.

#include <QString>

#include <vector>

struct TWebServices {
  // First service: watch and oEmbed information, embed addresses, thumbnails; the short-link host name.
  QString YoutubeHost = QStringLiteral("https://www.youtube.com");
  QString YoutubeInfoHost = QStringLiteral("https://www.youtube.com");
  QString YoutubeEmbedHost = QStringLiteral("https://www.youtube.com");
  QString YoutubeThumbnailHost = QStringLiteral("https://img.youtube.com");
  QString YoutubeShortHostName = QStringLiteral("youtu.be");
  // Second service: the host name of its pages, its player and its information endpoint.
  QString VimeoHostName = QStringLiteral("vimeo.com");
  QString VimeoPlayerHost = QStringLiteral("https://player.vimeo.com");
  QString VimeoInfoHost = QStringLiteral("https://vimeo.com");
  // The address a new frame's field starts with, by content type.
  QString YoutubeExample = QStringLiteral("https://www.youtube.com/watch?v=");
  QString VimeoExample = QStringLiteral("https://vimeo.com/");
  QString MurvelExample = QStringLiteral("https://www.example.com/presentation/show.html");
  QString CustomExample;  // empty: the product's home page
  // Each request as a whole, in milliseconds.
  int RequestTimeout = 10000;

  // The keys of the table with their fields, in the order the settings file lists them.
  struct TKey {
    const char* Name;
    QString TWebServices::*Text;  // nullptr: the timeout
  };
  static const std::vector<TKey>& Keys();
};
