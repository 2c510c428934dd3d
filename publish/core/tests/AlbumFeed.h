// An album feed as the photo-album service documents it: the feed's own
// elements, then one Atom entry an album with its links, author, the
// service's album elements and the media group, 2.3 to 2.5 KB an album.
// Shared by the reply tests and the reply benchmark.
#pragma once

#include <QByteArray>

namespace Qorva {
namespace Publish {
namespace TestSupport {

// Returns the XML declaration, the opening feed tag and the feed's own elements, but leaves the
// feed element open: albumFeed() adds the entries and the closing tag. The namespace prefixes that
// albumEntry() uses (gd, app, gphoto, media) are declared on this tag, so an entry parses with its
// namespaces only inside this head. The text is fixed: the totals of 20000 results and 1000 per
// page stay the same whatever number of albums follows.
inline QByteArray albumFeedHead()
{
    // The adjacent literals join into one string, so a break may fall in the middle of a URL or a
    // tag; a space that belongs to the text must stand inside one of the pieces. Attributes use
    // single quotes to spare escapes in C++, and quotes and ampersands inside values are written
    // as &quot; and &amp; to keep the XML well formed.
    return "<?xml version='1.0' encoding='UTF-8'?><feed xmlns='http://www.w3.org/2005/Atom' "
           "xmlns:openSearch='http://a9.com/-/spec/opensearch/1.1/' xmlns:exif='http://schemas.google.com/"
           "photos/exif/2007' xmlns:gphoto='http://schemas.google.com/photos/2007' xmlns:media='http://"
           "search.yahoo.com/mrss/' xmlns:app='http://www.w3.org/2007/app' xmlns:gd='http://schemas.google."
           "com/g/2005' gd:etag='W/&quot;CUMMQ3Y6eCp7ImA9WhZXFUo.&quot;'><id>https://example.com/data/feed/"
           "user/1234567890</id><updated>2020-06-14T09:25:44.317Z</updated><category scheme='http://schemas."
           "google.com/g/2005#kind' term='http://schemas.google.com/photos/2007#user'/><title>1234567890"
           "</title><subtitle/><icon>https://lh3.example.com/-hP3pZ2TrG6o/AAAAAAAAAAI/AAAAAAAAAAA/"
           "ACHi3rf8Vq5C7d2bm_BX0wE1jC4m3sT5pA/s64-c/1234567890.jpg</icon><link "
           "rel='http://schemas.google.com/"
           "g/2005#feed' type='application/atom+xml' "
           "href='https://example.com/data/feed/api/user/1234567890'/>"
           "<link rel='alternate' type='text/html' href='https://example.com/photos/1234567890'/><link "
           "rel='self' type='application/atom+xml' href='https://example.com/data/feed/api/user/1234567890?"
           "start-index=1&amp;max-results=1000'/><author><name>Cal H</name><uri>https://example.com/"
           "1234567890</uri></author><generator version='1.00' uri='https://example.com/photos/'>Photo "
           "Albums</generator><openSearch:totalResults>20000</"
           "openSearch:totalResults><openSearch:startIndex>1"
           "</openSearch:startIndex><openSearch:itemsPerPage>1000</openSearch:itemsPerPage><gphoto:user>"
           "1234567890</gphoto:user><gphoto:nickname>Cal H</gphoto:nickname><gphoto:thumbnail>https://lh3."
           "example.com/-hP3pZ2TrG6o/AAAAAAAAAAI/AAAAAAAAAAA/ACHi3rf8Vq5C7d2bm_BX0wE1jC4m3sT5pA/s64-c/"
           "1234567890.jpg</gphoto:thumbnail><gphoto:quotalimit>16106127360</gphoto:quotalimit>"
           "<gphoto:quotacurrent>2147483648</gphoto:quotacurrent><gphoto:maxPhotosPerAlbum>2000"
           "</gphoto:maxPhotosPerAlbum>";
}

// The entry of album i: its id, title and names carry the number.
inline QByteArray albumEntry(int i)
{
    // Plain decimal text without padding. It goes into the entry five times, so the size of an
    // entry grows slightly with the number of digits.
    const QByteArray n = QByteArray::number(i);
    // The LL suffix makes the sum 64-bit. The base has 19 digits and keeps them for any int added,
    // so ids differ between albums but not in length: album 5 gets 5012345678901234572.
    const QByteArray id = QByteArray::number(5012345678901234567LL + i);
    // This address serves four times below: as the entry's id, as its self and edit links, and
    // with /acl appended as the access list link.
    const QByteArray entry = "https://example.com/data/entry/api/user/1234567890/albumid/" + id;
    // right(2) takes the last two digits, or the whole text if it is shorter: album 123 gives
    // "23", album 7 gives "7". The folder part therefore repeats every hundred albums, while the
    // file name appended below, Album123.jpg, still keeps the image addresses apart.
    const QByteArray image = "https://lh3.example.com/-Xq2mTz7kPqE/XuXr8b2lNfI/AAAAAAAAAB" + n.right(2) +
                             "/vJ3uZbq5l3o8Xf9kK2cR7sYw4nE1dG6hACLcBGAsYHQ/";
    // Literals between two plus signs join first, and each plus then has a QByteArray on one side,
    // which the concatenation needs: two bare literals cannot be added. From album 9 to album 10
    // the entry grows by 7 bytes, five for the number and two for the tail in the image address
    // used twice.
    return "<entry gd:etag='&quot;A0MBRXY8eip7ImA9WhZXGE0.&quot;'><id>" + entry +
           "</id><published>2020-06-14T09:21:07.000Z</published><updated>2020-06-14T09:25:44.317Z</updated>"
           "<app:edited>2020-06-14T09:25:44.317Z</app:edited><category scheme='http://schemas.google.com/g/"
           "2005#kind' term='http://schemas.google.com/photos/2007#album'/><title>Album " +
           n +
           "</title><summary/><rights>public</rights><link rel='http://schemas.google.com/g/2005#feed' type='"
           "application/atom+xml' href='https://example.com/data/feed/api/user/1234567890/albumid/" +
           id +
           "'/><link rel='alternate' type='text/html' href='https://example.com/photos/1234567890/albums/" +
           id +
           "'/><link rel='http://schemas.google.com/photos/2007#canonical' type='text/html' href='https://"
           "photos.example.com/album/" +
           id + "'/><link rel='self' type='application/atom+xml' href='" + entry +
           "'/><link rel='edit' type='application/atom+xml' href='" + entry +
           "'/><link rel='http://schemas.google.com/acl/2007#accessControlList' type='application/atom+xml' "
           "href='" +
           entry +
           "/acl'/><author><name>Cal H</name><uri>https://example.com/1234567890</uri></author>"
           "<gphoto:id>" +
           id + "</gphoto:id><gphoto:name>Album" + n +
           "</gphoto:name><gphoto:location>Harbour</gphoto:location><gphoto:access>public</gphoto:access>"
           "<gphoto:timestamp>1592126467000</gphoto:timestamp><gphoto:numphotos>12</gphoto:numphotos>"
           "<gphoto:numphotosremaining>1988</gphoto:numphotosremaining><gphoto:bytesUsed>31457280"
           "</gphoto:bytesUsed><gphoto:user>1234567890</gphoto:user><gphoto:nickname>Cal H</gphoto:nickname>"
           "<gphoto:commentingEnabled>true</gphoto:commentingEnabled><gphoto:commentCount>0"
           "</gphoto:commentCount><media:group><media:content url='" +
           image + "Album" + n +
           ".jpg' type='image/jpeg' medium='image'/><media:credit>Cal H</media:credit><media:description "
           "type='plain'/><media:keywords/><media:thumbnail url='" +
           image + "s160-c/Album" + n + ".jpg' height='160' width='160'/><media:title type='plain'>Album " +
           n + "</media:title></media:group></entry>";
}

// A feed of the given number of albums.
inline QByteArray albumFeed(int albums)
{
    // Albums are numbered from 0, so albumFeed(3) holds Album 0, Album 1 and Album 2. With a count
    // of zero or less the loop does not run, and the result is a well-formed feed without entries.
    QByteArray feed = albumFeedHead();
    for (int i = 0; i < albums; ++i)
        feed += albumEntry(i);
    // Closes the element that albumFeedHead() left open; without it the text would not be
    // well-formed XML.
    return feed + "</feed>";
}

} // namespace TestSupport
} // namespace Publish
} // namespace Qorva
