// OAuth 1.0a signing with a fixed nonce and clock; the expected base strings,
// signatures and headers were computed independently with Python's hmac,
// hashlib, base64 and urllib.parse.quote(safe="-._~").
#include "publish/services/OAuth1Signer.h"

#include <gtest/gtest.h>

using Qorva::Publish::OAuth1Signer;

namespace {

// Checks the signer against known results by replacing its two changing inputs, the nonce and the
// clock, with constants. fixedSigner() builds such a signer, and the tests compare its base
// string, signature and Authorization header with literal text. header() also adds the OAuth
// fields to the list it is given, and the tests read that list afterwards. The last test keeps the
// signer's own nonce to show that it changes between calls.
const char* const Nonce = "{0b5a2f3e-1c2d-4e5f-8a9b-0c1d2e3f4a5b}";
// The nonce's braces become %7B and %7D in the header, while its hyphens are unreserved and stay.
const char* const NonceHeader = "oauth_nonce=\"%7B0b5a2f3e-1c2d-4e5f-8a9b-0c1d2e3f4a5b%7D\"";

// Nonce and clock are replaceable function members, so a test can fix both or, as the last one
// does, just the clock.
OAuth1Signer fixedSigner(const QString& callback)
{
    OAuth1Signer signer("ckey0123456789", "csecret0123", callback);
    signer.nonce = [] { return QString::fromLatin1(Nonce); };
    signer.clock = [] { return qint64(1700000000); };
    return signer;
}

} // namespace

TEST(OAuth1Signer, PhotoPostBaseStringSignatureAndHeader)
{
    OAuth1Signer signer = fixedSigner("http://127.0.0.1:9/sign-in-with-tumblr/");
    const QString url = "https://api.example.test/v2/blog/name.example/post";
    // Callers hand over values that are already percent-encoded. The data value needs its explicit
    // length, because its first byte is zero and would otherwise end the string.
    OAuth1Signer::Params params = {
        {"type", OAuth1Signer::percentEncode(QString("photo"))},
        {"caption", OAuth1Signer::percentEncode(QString::fromUtf8("Gr\u00fc\u00dfe 100%"))},
        {"data", OAuth1Signer::percentEncode(QByteArray("\x00\xff", 2))}};
    OAuth1Signer::Params copy = params;
    // The two flags are withCallback and withToken. The call extends params with the OAuth fields
    // and appends the signature last.
    const QByteArray header = signer.header(params, url, "POST", false, true, "tok", "tsec");
    EXPECT_EQ(
        header,
        QByteArray("OAuth oauth_consumer_key=\"ckey0123456789\", ") + NonceHeader +
            ", oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"1700000000\", oauth_token=\"tok\", "
            "oauth_version=\"1.0\", oauth_signature=\"4SWPG5NcmW8FZ5AZslXYKWjEI1o%3D\"");
    // The form fields are signed (the caption's "%" as %25) but not in the header.
    params.removeLast();
    // Values are encoded a second time in the base string: "ü" is %C3%BC in the list and
    // %25C3%25BC here. The fields are sorted by name, so "caption" and "data" precede the OAuth
    // fields and "type" follows them.
    EXPECT_EQ(OAuth1Signer::baseString(params, url, "POST"),
              "POST&https%3A%2F%2Fapi.example.test%2Fv2%2Fblog%2Fname.example%2Fpost&caption%3DGr%25C3%25BC%"
              "25C3%259Fe"
              "%2520100%2525%26data%3D%2500%25FF%26oauth_consumer_key%3Dckey0123456789%26oauth_nonce%3D%"
              "257B0b5a2f3e-"
              "1c2d-4e5f-8a9b-0c1d2e3f4a5b%257D%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%"
              "3D1700000000%26"
              "oauth_token%3Dtok%26oauth_version%3D1.0%26type%3Dphoto");
    // The plain signature ends in "=", which the header above shows as %3D.
    EXPECT_EQ(signer.signature(params, url, "POST", "tsec"), "4SWPG5NcmW8FZ5AZslXYKWjEI1o=");
}

TEST(OAuth1Signer, HeadersOfTheTwoServicesRequests)
{
    struct Case
    {
        const char* name;
        QString callback, url, method;
        // Fields to sign besides the usual ones. One named "oauth_..." also appears in the header,
        // as the verifier does below.
        OAuth1Signer::Params extra;
        bool withCallback, withToken;
        QString token, secret;
        QByteArray expected;
    };
    // The part shared by all the headers. The callback sorts before oauth_consumer_key and so
    // stands in front of it; token, verifier and version follow, and the signature comes last.
    const QByteArray common = QByteArray("oauth_consumer_key=\"ckey0123456789\", ") + NonceHeader +
                              ", oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"1700000000\", ";
    const Case cases[] = {
        // No token stored and no token secret: an empty quoted token, key "secret&".
        {"empty token",
         "",
         "https://api.example.test/v2/user/info",
         "GET",
         {},
         false,
         true,
         "",
         "",
         "OAuth " + common +
             "oauth_token=\"\", oauth_version=\"1.0\", "
             "oauth_signature=\"T9kLNtPfFx%2BmLw%2BzxvWJa%2FrDAdI%3D\""},
        // The blog service signs the verifier and sends no callback.
        {"blog access token",
         "",
         "https://www.example.test/oauth/access_token",
         "POST",
         {{"oauth_verifier", "ver"}},
         false,
         true,
         "rt",
         "rs",
         "OAuth " + common +
             "oauth_token=\"rt\", oauth_verifier=\"ver\", oauth_version=\"1.0\", "
             "oauth_signature=\"fmjQXZNq3Iq0%2FgW6Y4w6cQMxKsI%3D\""},
        // The micro-blog service sends the callback and the token, no verifier.
        {"micro-blog access token",
         "http://127.0.0.1:9/sign-in-with-twitter/",
         "https://api.example.test/oauth/access_token",
         "POST",
         {},
         true,
         true,
         "rt",
         "rs",
         "OAuth oauth_callback=\"http%3A%2F%2F127.0.0.1%3A9%2Fsign-in-with-twitter%2F\", " + common +
             "oauth_token=\"rt\", oauth_version=\"1.0\", "
             "oauth_signature=\"yN5%2BH1gev0dqgcj0MlI3nJK3VuM%3D\""},
    };
    for (const Case& c : cases) {
        OAuth1Signer signer = fixedSigner(c.callback);
        // header() changes the list it is given, so it gets a copy of the constant case.
        OAuth1Signer::Params params = c.extra;
        EXPECT_EQ(signer.header(params, c.url, c.method, c.withCallback, c.withToken, c.token, c.secret),
                  c.expected)
            << c.name;
    }
}

TEST(OAuth1Signer, EqualNamesOrderByValueAndNoncesDifferWithinASecond)
{
    // The larger value comes first in the input, so the expected order shows that equal names are
    // sorted by value.
    OAuth1Signer::Params params = {{"a", "2"}, {"a", "1"}};
    EXPECT_EQ(OAuth1Signer::baseString(params, "https://x.test/p", "GET"),
              "GET&https%3A%2F%2Fx.test%2Fp&a%3D1%26a%3D2");

    // The nonce function is left as the constructor set it; with the clock fixed, a difference
    // between the two calls must come from the nonce.
    OAuth1Signer signer("k", "s", QString());
    signer.clock = [] { return qint64(1700000000); };
    OAuth1Signer::Params first, second;
    signer.header(first, "https://x.test/p", "GET", false, true, "t", "");
    signer.header(second, "https://x.test/p", "GET", false, true, "t", "");
    auto value = [](const OAuth1Signer::Params& p, const char* name) {
        for (const auto& x : p)
            if (x.first == QLatin1String(name)) return x.second;
        return QByteArray();
    };
    EXPECT_EQ(value(first, "oauth_timestamp"), value(second, "oauth_timestamp"));
    EXPECT_NE(value(first, "oauth_nonce"), value(second, "oauth_nonce"));
    // The nonce is a lower-case UUID in percent-encoded braces; the fixed 4 that opens the third
    // group is the version digit of a random UUID.
    EXPECT_TRUE(QRegExp("%7B[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}%7D")
                    .exactMatch(QString::fromLatin1(value(first, "oauth_nonce"))));
}
