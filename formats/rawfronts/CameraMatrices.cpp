// The matrix tables of the KDC, MOS, RAF, RW2 and SRW readers and the lookup
// that fills a sensor's two calibration matrices from them.
#include "formats/rawfronts/CameraMatrices.h"

#include "formats/raw/CameraSensor.h"

#include <QByteArray>

#include <zlib.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// Fallback A of the Kodak, Fujifilm and Panasonic readers.
const double kFallbackA[9] = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};
// Fallback pair B of the Leaf and Samsung readers.
const double kFallbackB1[9] = {1.1681, -0.4928, -0.0648, -0.5013, 1.3274, 0.1891, -0.0444, 0.1358, 0.9125};
// The partner of B1 for the second slot. The two halves hold different numbers, so each must go to
// its own slot. Fallback A, by contrast, is a single matrix that SetCameraMatrices puts in both
// slots.
const double kFallbackB2[9] = {1.0332, -0.3234, -0.1168, -0.6111, 1.4639, 0.1520, -0.1352, 0.2647, 0.8331};

// Declares one named key array, variadic so that several models can share a row. At namespace
// scope the array has static storage, so the tables below can refer to it for the whole run of the
// program. The names repeat one of the keys inside, not necessarily the first: kRafD4FE33ED lists
// D4FE33ED third.
#define KEYS(name, ...) const uint32_t name[] = {__VA_ARGS__}
// Builds one table row: keys, their count, then the first and second matrix. The preprocessor
// splits arguments at commas even inside braces, so the matrices have to travel through
// __VA_ARGS__, which joins them again. The count comes from sizeof, so the first argument must be
// the name of a real array. With a pointer it would give a wrong number.
#define ENTRY(keys, ...)                                                                                     \
    {                                                                                                        \
        keys, sizeof(keys) / sizeof(keys[0]), __VA_ARGS__                                                    \
    }
// A model published with its daylight matrix only: the same matrix in both slots.
#define DAYLIGHT(keys, ...) ENTRY(keys, __VA_ARGS__, __VA_ARGS__)

// Kodak: the whole table.
KEYS(kKdc5CA237A7, 0x5CA237A7);
KEYS(kKdcA9FD761F, 0xA9FD761F);
// Both rows carry two different matrices, so neither uses DAYLIGHT. A key found in neither row
// gets fallback A in both slots.
const CameraMatrixEntry kKdcEntries[] = {
    ENTRY(kKdc5CA237A7, {1.5463, -0.7578, 0.0196, -0.5835, 1.3172, 0.2976, -0.0626, 0.1273, 0.8044},
          {1.2805, -0.4662, -0.1376, -0.7480, 1.5267, 0.2360, -0.1626, 0.2194, 0.7904}),
    ENTRY(kKdcA9FD761F, {1.2413, -0.5270, -0.0613, -0.1204, 0.9387, 0.2150, 0.0270, 0.0824, 0.4992},
          {1.1749, -0.4048, -0.1309, -0.1867, 1.0572, 0.1489, -0.0138, 0.1449, 0.4522}),
};

// Leaf backs, keyed by the first five bytes of the serial number.
KEYS(kMos155C9A68, 0x155C9A68);
KEYS(kMosB8402CF2, 0xB8402CF2);
// Aptus-II 8
KEYS(kMos13975883, 0x13975883);
// Aptus-II 12
KEYS(kMos1A8DA1E7, 0x1A8DA1E7);
// Aptus-II 10R
KEYS(kMos3037C5B4, 0x3037C5B4);
// Aptus-II 5
KEYS(kMos7639F7B0, 0x7639F7B0);
// Aptus 22
KEYS(kMosA3F89DCF, 0xA3F89DCF);
// The first two rows have a matrix for each slot, while the other five repeat one. A key with no
// row here gets the B pair, because MosMatrixTable sets fallbackPair.
const CameraMatrixEntry kMosEntries[] = {
    ENTRY(kMos155C9A68, {0.7282, 0.1991, -0.1238, -0.5212, 1.2267, 0.3343, -0.0864, 0.2535, 0.6365},
          {0.7527, 0.1285, -0.0166, -0.6929, 1.4061, 0.3176, -0.1995, 0.3747, 0.6077}),
    ENTRY(kMosB8402CF2, {0.7268, 0.0203, -0.0374, -0.5082, 1.2246, 0.3217, -0.1095, 0.2769, 0.6512},
          {0.7691, -0.0108, -0.0339, -0.6185, 1.3627, 0.2833, -0.2046, 0.3899, 0.5952}),
    DAYLIGHT(kMos13975883, {0.7361, 0.1257, -0.0163, -0.6929, 1.4061, 0.3176, -0.1839, 0.3454, 0.5603}),
    DAYLIGHT(kMos1A8DA1E7, {0.7361, 0.1257, -0.0163, -0.6929, 1.4061, 0.3176, -0.1695, 0.3182, 0.5162}),
    DAYLIGHT(kMos3037C5B4, {0.7167, 0.1224, -0.0158, -0.6929, 1.4061, 0.3176, -0.1826, 0.3429, 0.5562}),
    DAYLIGHT(kMos7639F7B0, {0.7914, 0.1414, -0.1190, -0.8777, 1.6582, 0.2280, -0.2811, 0.4605, 0.5562}),
    DAYLIGHT(kMosA3F89DCF, {0.8236, 0.1746, -0.1313, -0.8251, 1.5953, 0.2428, -0.3672, 0.5786, 0.5771}),
};

// Fujifilm.
KEYS(kRafD4FE33ED, 0x9B58AC89, 0xA152CDF9, 0xD4FE33ED, 0xD52C5157, 0xE224A33C, 0xE99E1A5D);
// FinePix HS10 HS11
KEYS(kRaf15CCF982, 0x15CCF982);
// FinePix E550
KEYS(kRaf31F2ABDC, 0x31F2ABDC);
// FinePix S200EXR
KEYS(kRaf352F5DF6, 0x352F5DF6);
// FinePix E900
KEYS(kRaf459FA6FD, 0x459FA6FD);
// X20
KEYS(kRaf5647C2C7, 0x5647C2C7);
// X-E2
KEYS(kRaf5AB1C722, 0x5AB1C722);
// FinePix HS50EXR
KEYS(kRaf5BBEC64D, 0x5BBEC64D);
// XQ1
KEYS(kRaf6F90CA35, 0x6F90CA35);
// FinePixS2Pro
KEYS(kRaf7398358A, 0x7398358A);
// FinePix S5000
KEYS(kRaf92E413BC, 0x92E413BC);
// FinePix S5500
KEYS(kRaf942FD157, 0x942FD157);
// FinePix S5600
KEYS(kRaf96696F0E, 0x96696F0E);
// X-A1
KEYS(kRafA7D4539C, 0xA7D4539C);
// FinePix S3Pro
KEYS(kRafC6C3E6A2, 0xC6C3E6A2);
// FinePix S5Pro
KEYS(kRafE3A8B97E, 0xE3A8B97E);
// FinePix X100
KEYS(kRafE9FF7807, 0xE9FF7807);
// X-M1, X-Pro1, X-E1
KEYS(kRaf0B611C90, 0x0B611C90, 0x478D0442, 0xC3B89698);
// FinePix F710, F700, S20Pro
KEYS(kRaf44AF1558, 0x44AF1558, 0x5DB42419, 0xF5F2B247);
// FinePix S1, SL1000
KEYS(kRaf52232450, 0x52232450, 0x7AE0214E);
// XF1, X10, X-S1
KEYS(kRaf6A134EA3, 0x6A134EA3, 0x7D6A9104, 0xDF20234F);
// FinePix S6000fd, S6500fd
KEYS(kRaf72FB3BBF, 0x72FB3BBF, 0xBA1BB4CF);
// X100S, X-T1
KEYS(kRaf8F993FFE, 0x8F993FFE, 0x9061B588);
// FinePix S9000, S9500
KEYS(kRafD832AC04, 0xD832AC04, 0xDEF96EEF);
// Only the first row has two different matrices, and its six keys share them. To trace a shared
// row: key 0x478D0442 is the second key of kRaf0B611C90, so findEntry returns that row and both
// slots start with 1.0413, -0.3996, -0.0993. No key occurs twice in the table, so the order of the
// rows does not affect the result. Keep that true when adding one, since the first match wins.
const CameraMatrixEntry kRafEntries[] = {
    ENTRY(kRafD4FE33ED, {1.4143, -0.6562, -0.0590, -0.2896, 1.0673, 0.2569, 0.0255, 0.0893, 0.5002},
          {1.3690, -0.5358, -0.1474, -0.3369, 1.1600, 0.1998, -0.0132, 0.1554, 0.4395}),
    DAYLIGHT(kRaf15CCF982, {1.2440, -0.3954, -0.1183, -0.1123, 0.9674, 0.1708, -0.0083, 0.1614, 0.4086}),
    DAYLIGHT(kRaf31F2ABDC, {1.1044, -0.3888, -0.1120, -0.7248, 1.5168, 0.2208, -0.1531, 0.2277, 0.8069}),
    DAYLIGHT(kRaf352F5DF6, {1.1401, -0.4498, -0.1312, -0.5088, 1.2751, 0.2613, -0.0838, 0.1568, 0.5941}),
    DAYLIGHT(kRaf459FA6FD, {0.9183, -0.2526, -0.1078, -0.7461, 1.5071, 0.2574, -0.2022, 0.2440, 0.8639}),
    DAYLIGHT(kRaf5647C2C7, {1.1768, -0.4971, -0.1133, -0.4904, 1.2927, 0.2183, -0.0480, 0.1723, 0.4605}),
    DAYLIGHT(kRaf5AB1C722, {0.8458, -0.2451, -0.0855, -0.4597, 1.2447, 0.2407, -0.1475, 0.2482, 0.6526}),
    DAYLIGHT(kRaf5BBEC64D, {1.2085, -0.4727, -0.0953, -0.3257, 1.1489, 0.2002, -0.0511, 0.2046, 0.4592}),
    DAYLIGHT(kRaf6F90CA35, {0.9252, -0.2704, -0.1064, -0.5893, 1.4265, 0.1717, -0.1101, 0.2341, 0.4349}),
    DAYLIGHT(kRaf7398358A, {1.2492, -0.4690, -0.1402, -0.7033, 1.5423, 0.1647, -0.1507, 0.2111, 0.7697}),
    DAYLIGHT(kRaf92E413BC, {0.8754, -0.2732, -0.1019, -0.7204, 1.5069, 0.2276, -0.1702, 0.2334, 0.6982}),
    DAYLIGHT(kRaf942FD157, {1.1940, -0.4431, -0.1255, -0.6766, 1.4428, 0.2542, -0.0993, 0.1165, 0.7421}),
    DAYLIGHT(kRaf96696F0E, {0.9636, -0.2804, -0.0988, -0.7442, 1.5040, 0.2589, -0.1803, 0.2311, 0.8621}),
    DAYLIGHT(kRafA7D4539C, {1.1086, -0.4555, -0.0839, -0.3512, 1.1310, 0.2517, -0.0815, 0.1341, 0.5940}),
    DAYLIGHT(kRafC6C3E6A2, {1.1807, -0.4612, -0.1294, -0.8927, 1.6968, 0.1988, -0.2120, 0.2741, 0.8006}),
    DAYLIGHT(kRafE3A8B97E, {1.2300, -0.5110, -0.1304, -0.9117, 1.7143, 0.1998, -0.1947, 0.2448, 0.8100}),
    DAYLIGHT(kRafE9FF7807, {1.2161, -0.4457, -0.1069, -0.5034, 1.2874, 0.2400, -0.0795, 0.1724, 0.6904}),
    DAYLIGHT(kRaf0B611C90, {1.0413, -0.3996, -0.0993, -0.3721, 1.1640, 0.2361, -0.0733, 0.1540, 0.6011}),
    DAYLIGHT(kRaf44AF1558, {1.0004, -0.3219, -0.1201, -0.7036, 1.5047, 0.2107, -0.1863, 0.2565, 0.7736}),
    DAYLIGHT(kRaf52232450, {1.2297, -0.4882, -0.1202, -0.2106, 1.0691, 0.1623, -0.0088, 0.1312, 0.4790}),
    DAYLIGHT(kRaf6A134EA3, {1.3509, -0.6199, -0.1254, -0.4430, 1.2733, 0.1865, -0.0331, 0.1441, 0.5022}),
    DAYLIGHT(kRaf72FB3BBF, {1.2628, -0.4887, -0.1401, -0.6861, 1.4996, 0.1962, -0.2198, 0.2782, 0.7091}),
    DAYLIGHT(kRaf8F993FFE, {1.0592, -0.4262, -0.1008, -0.3514, 1.1355, 0.2465, -0.0870, 0.2025, 0.6386}),
    DAYLIGHT(kRafD832AC04, {1.0491, -0.3423, -0.1145, -0.7385, 1.5027, 0.2538, -0.1809, 0.2275, 0.8692}),
};

// Panasonic.
KEYS(kRw260BAC42B, 0x60BAC42B);
// DMC-FZ50
KEYS(kRw20608CA2D, 0x0608CA2D);
// DMC-LX2
KEYS(kRw210D030A4, 0x10D030A4);
// DMC-GH3
KEYS(kRw22140FD82, 0x2140FD82);
// DMC-L1
KEYS(kRw2314E5772, 0x314E5772);
// DMC-FZ28
KEYS(kRw24792D4D8, 0x4792D4D8);
// DMC-L10
KEYS(kRw24AE18166, 0x4AE18166);
// DMC-G6
KEYS(kRw24CDE1B1A, 0x4CDE1B1A);
// DMC-FZ30
KEYS(kRw250526DAB, 0x50526DAB);
// DMC-GH2
KEYS(kRw25647CD14, 0x5647CD14);
// DMC-GF5
KEYS(kRw256A07539, 0x56A07539);
// DMC-LF1
KEYS(kRw25D985EC1, 0x5D985EC1);
// DMC-FZ38
KEYS(kRw25E89E599, 0x5E89E599);
// DMC-LX3
KEYS(kRw267D70032, 0x67D70032);
// DMC-FZ18
KEYS(kRw26CBF871B, 0x6CBF871B);
// DMC-GX7
KEYS(kRw26CEF2BCA, 0x6CEF2BCA);
// DMC-FZ45
KEYS(kRw26F790FE3, 0x6F790FE3);
// DMC-LX5
KEYS(kRw28EB4A507, 0x8EB4A507);
// DMC-GM1
KEYS(kRw2B23968EB, 0xB23968EB);
// DMC-FZ200
KEYS(kRw2B44D9D1B, 0xB44D9D1B);
// DMC-FZ100
KEYS(kRw2B60B2342, 0xB60B2342);
// DMC-GF3
KEYS(kRw2BFC3D00C, 0xBFC3D00C);
// DMC-FZ150
KEYS(kRw2CB7CD707, 0xCB7CD707);
// DMC-GH1
KEYS(kRw2CF4E9CAE, 0xCF4E9CAE);
// DMC-FZ8
KEYS(kRw2CFA43EEE, 0xCFA43EEE);
// DMC-GF6
KEYS(kRw2CFA92483, 0xCFA92483);
// DMC-G1
KEYS(kRw2D2BA8EB9, 0xD2BA8EB9);
// DMC-G5
KEYS(kRw2D5D74AA0, 0xD5D74AA0);
// DMC-G3, DMC-GX1
KEYS(kRw23CB4EF95, 0x3CB4EF95, 0x858C8EFF);
// DMC-G10, DMC-G2
KEYS(kRw246B46E87, 0x46B46E87, 0x4BB3DF03);
// DMC-GF1, DMC-GF2
KEYS(kRw251CDB120, 0x51CDB120, 0xC8C4E09A);
// As in the Fujifilm table, only the first row has separate matrices for the two slots. To give a
// DAYLIGHT row its own second matrix, change it to ENTRY and list both. To add a model that shares
// an existing matrix, add its key to that row's KEYS line.
const CameraMatrixEntry kRw2Entries[] = {
    ENTRY(kRw260BAC42B, {1.1127, -0.5386, 0.0410, -0.1849, 0.9339, 0.2962, 0.0066, 0.0807, 0.5378},
          {1.0148, -0.3743, -0.0991, -0.2837, 1.1366, 0.1659, -0.0701, 0.1893, 0.4899}),
    DAYLIGHT(kRw20608CA2D, {0.7906, -0.2709, -0.0594, -0.6231, 1.3351, 0.3220, -0.1922, 0.2631, 0.6537}),
    DAYLIGHT(kRw210D030A4, {0.8048, -0.2810, -0.0623, -0.6450, 1.3519, 0.3272, -0.1700, 0.2146, 0.7049}),
    DAYLIGHT(kRw22140FD82, {0.6559, -0.1752, -0.0491, -0.3672, 1.1407, 0.2586, -0.0962, 0.1875, 0.5130}),
    DAYLIGHT(kRw2314E5772, {0.8054, -0.1885, -0.1025, -0.8349, 1.6367, 0.2040, -0.2805, 0.3542, 0.7629}),
    DAYLIGHT(kRw24792D4D8, {1.0109, -0.3488, -0.0993, -0.5412, 1.2812, 0.2916, -0.1305, 0.2140, 0.5543}),
    DAYLIGHT(kRw24AE18166, {0.8025, -0.1942, -0.1050, -0.7920, 1.5904, 0.2100, -0.2456, 0.3005, 0.7039}),
    DAYLIGHT(kRw24CDE1B1A, {0.8294, -0.2891, -0.0651, -0.3869, 1.1590, 0.2595, -0.1183, 0.2267, 0.5352}),
    DAYLIGHT(kRw250526DAB, {1.0976, -0.4029, -0.1141, -0.7918, 1.5491, 0.2600, -0.1670, 0.2071, 0.8246}),
    DAYLIGHT(kRw25647CD14, {0.7780, -0.2410, -0.0806, -0.3913, 1.1724, 0.2484, -0.1018, 0.2390, 0.5298}),
    DAYLIGHT(kRw256A07539, {0.8228, -0.2945, -0.0660, -0.3938, 1.1792, 0.2430, -0.1094, 0.2278, 0.5793}),
    DAYLIGHT(kRw25D985EC1, {0.9379, -0.3267, -0.0816, -0.3227, 1.1560, 0.1881, -0.0926, 0.1928, 0.5340}),
    DAYLIGHT(kRw25E89E599, {0.9938, -0.2780, -0.0890, -0.4604, 1.2393, 0.2480, -0.1117, 0.2304, 0.4620}),
    DAYLIGHT(kRw267D70032, {0.8128, -0.2668, -0.0655, -0.6134, 1.3307, 0.3161, -0.1782, 0.2568, 0.6083}),
    DAYLIGHT(kRw26CBF871B, {0.9932, -0.3060, -0.0935, -0.5809, 1.3331, 0.2753, -0.1267, 0.2155, 0.5575}),
    DAYLIGHT(kRw26CEF2BCA, {0.7610, -0.2780, -0.0576, -0.4614, 1.2195, 0.2733, -0.1375, 0.2393, 0.6490}),
    DAYLIGHT(kRw26F790FE3, {1.3639, -0.5535, -0.1371, -0.1698, 0.9633, 0.2430, 0.0316, 0.1152, 0.4108}),
    DAYLIGHT(kRw28EB4A507, {1.0909, -0.4295, -0.0948, -0.1333, 0.9306, 0.2399, 0.0022, 0.1738, 0.4582}),
    DAYLIGHT(kRw2B23968EB, {0.6770, -0.1895, -0.0744, -0.5232, 1.3145, 0.2303, -0.1664, 0.2691, 0.5703}),
    DAYLIGHT(kRw2B44D9D1B, {0.8112, -0.2563, -0.0740, -0.3730, 1.1784, 0.2197, -0.0941, 0.2075, 0.4933}),
    DAYLIGHT(kRw2B60B2342, {1.6197, -0.6146, -0.1761, -0.2393, 1.0765, 0.1869, 0.0366, 0.2238, 0.5248}),
    DAYLIGHT(kRw2BFC3D00C, {0.9051, -0.2468, -0.1204, -0.5212, 1.3276, 0.2121, -0.1197, 0.2510, 0.6890}),
    DAYLIGHT(kRw2CB7CD707, {1.1904, -0.4541, -0.1189, -0.2355, 1.0899, 0.1662, -0.0296, 0.1586, 0.4289}),
    DAYLIGHT(kRw2CF4E9CAE, {0.6299, -0.1466, -0.0532, -0.6535, 1.3852, 0.2969, -0.2331, 0.3112, 0.5984}),
    DAYLIGHT(kRw2CFA43EEE, {0.8986, -0.2755, -0.0802, -0.6341, 1.3575, 0.3077, -0.1476, 0.2144, 0.6379}),
    DAYLIGHT(kRw2CFA92483, {0.8130, -0.2801, -0.0946, -0.3520, 1.1289, 0.2552, -0.1314, 0.2511, 0.5791}),
    DAYLIGHT(kRw2D2BA8EB9, {0.8199, -0.2065, -0.1056, -0.8124, 1.6156, 0.2033, -0.2458, 0.3022, 0.7220}),
    DAYLIGHT(kRw2D5D74AA0, {0.7798, -0.2562, -0.0740, -0.3879, 1.1584, 0.2613, -0.1055, 0.2248, 0.5434}),
    DAYLIGHT(kRw23CB4EF95, {0.6763, -0.1919, -0.0863, -0.3868, 1.1515, 0.2684, -0.1216, 0.2387, 0.5879}),
    DAYLIGHT(kRw246B46E87, {1.0113, -0.3400, -0.1114, -0.4765, 1.2683, 0.2317, -0.0377, 0.1437, 0.6710}),
    DAYLIGHT(kRw251CDB120, {0.7888, -0.1902, -0.1011, -0.8106, 1.6085, 0.2099, -0.2353, 0.2866, 0.7330}),
};

// Samsung.
KEYS(kSrw0B259D50, 0x0B259D50, 0x867964A6, 0xEA92DA86, 0xF0EA6BEE);
// WB2000
KEYS(kSrw05AC4120, 0x05AC4120);
// EX2F
KEYS(kSrw9DEEB8CF, 0x9DEEB8CF);
// EX1
KEYS(kSrwAAAC415F, 0xAAAC415F);
// NX1000, NX210, NX20
KEYS(kSrw199032BE, 0x199032BE, 0xE8333098, 0xF389EBC7);
// Four keys share the first row, the only one with two different matrices. A sensor that matches
// no row gets the B pair, not fallback A as with the Fujifilm and Panasonic tables.
const CameraMatrixEntry kSrwEntries[] = {
    ENTRY(kSrw0B259D50, {0.8306, -0.3396, -0.0291, -0.4093, 1.1851, 0.2540, -0.0400, 0.1133, 0.5868},
          {0.7557, -0.2522, -0.0739, -0.4679, 1.2949, 0.1894, -0.0840, 0.1777, 0.5311}),
    DAYLIGHT(kSrw05AC4120, {1.2093, -0.3557, -0.1155, -0.1000, 0.9534, 0.1733, -0.0022, 0.1787, 0.4576}),
    DAYLIGHT(kSrw9DEEB8CF, {1.0648, -0.3897, -0.1055, -0.2022, 1.0573, 0.1668, -0.0492, 0.1611, 0.4742}),
    DAYLIGHT(kSrwAAAC415F, {0.8898, -0.2498, -0.0994, -0.3144, 1.1328, 0.2066, -0.0760, 0.1381, 0.4576}),
    DAYLIGHT(kSrw199032BE, {0.6933, -0.2268, -0.0753, -0.4921, 1.3387, 0.1647, -0.0803, 0.1641, 0.6096}),
};

#undef DAYLIGHT
#undef ENTRY
#undef KEYS

// Takes the array by reference so that N is deduced from its type. The count therefore follows the
// table when rows are added or removed, and passing a plain pointer does not compile.
template <std::size_t N> constexpr std::size_t countOf(const CameraMatrixEntry (&)[N])
{
    return N;
}

// Copies nine values, stored row by row, into the 3 by 3 corner of a matrix. The caller must have
// sized the matrix to at least 3 in both directions. Row 1, column 2 reads index 1 * 3 + 2 = 5,
// which is 0.0335 in fallback A. Elements beyond index 2 are left untouched.
void writeRows(MatrixDynamic<double>& matrix, const double* values)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix.at(r, c) = values[r * 3 + c];
}

// Searches the rows in order and returns the first one that lists the key, or null if none does.
// The result points into the static tables, so the caller must not free it and may keep it.
const CameraMatrixEntry* findEntry(const CameraMatrixTable& table, uint32_t key)
{
    for (std::size_t i = 0; i < table.entryCount; ++i) {
        const CameraMatrixEntry& entry = table.entries[i];
        // A row matches on any of its keys, which is how several models reach the same matrices.
        for (std::size_t k = 0; k < entry.keyCount; ++k)
            if (entry.keys[k] == key) return &entry;
    }
    return nullptr;
}

} // namespace

// Like the four accessors below, this returns a reference to a function-local static, built on the
// first call and valid from then on. Callers can keep the reference, and it is the same object
// each time.
const CameraMatrixTable& KdcMatrixTable()
{
    static const CameraMatrixTable table{kKdcEntries, countOf(kKdcEntries), /*fallbackPair=*/false};
    return table;
}

const CameraMatrixTable& MosMatrixTable()
{
    // The flag chooses what a miss produces: true selects the B1 and B2 pair, false selects
    // fallback A for both slots.
    static const CameraMatrixTable table{kMosEntries, countOf(kMosEntries), /*fallbackPair=*/true};
    return table;
}

const CameraMatrixTable& RafMatrixTable()
{
    static const CameraMatrixTable table{kRafEntries, countOf(kRafEntries), /*fallbackPair=*/false};
    return table;
}

const CameraMatrixTable& Rw2MatrixTable()
{
    static const CameraMatrixTable table{kRw2Entries, countOf(kRw2Entries), /*fallbackPair=*/false};
    return table;
}

const CameraMatrixTable& SrwMatrixTable()
{
    static const CameraMatrixTable table{kSrwEntries, countOf(kSrwEntries), /*fallbackPair=*/true};
    return table;
}

// The key is the zlib CRC-32 of the raw bytes, so every byte counts, including case, spaces and
// zeros. The nine ASCII bytes 123456789 give 0xCBF43926. Empty input gives 0, which no table here
// lists, so it ends in the fallback.
uint32_t CameraBytesKey(const QByteArray& bytes)
{
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

uint32_t CameraModelKey(const QString& model)
{
    // Trimming removes whitespace at both ends only, so a padded name gets the same key as the
    // bare one. Inner spaces and letter case still change the key. Latin-1 gives one byte per
    // character, and the table keys depend on that exact byte form.
    return CameraBytesKey(model.trimmed().toLatin1());
}

// Fills both matrices whether or not the sensor is known, and gives the caller no sign of which
// case applied. modelId and colorCount must be set before the call, and the key must have been
// made the way the given table expects.
void SetCameraMatrices(CameraSensor& sensor, const CameraMatrixTable& table)
{
    // At least 3, because writeRows uses indexes 0 to 2 in both directions. A colorCount of 0 or 1
    // gives 3, and 4 gives 4.
    const int rows = int(sensor.colorCount) < 3 ? 3 : int(sensor.colorCount);
    // Both matrices are sized before the lookup because every branch below writes into them by
    // index.
    sensor.colorMatrix1.resize(3, rows);
    sensor.colorMatrix2.resize(3, rows);
    if (const CameraMatrixEntry* entry = findEntry(table, sensor.modelId)) {
        // For a DAYLIGHT row these two calls write the same numbers.
        writeRows(sensor.colorMatrix1, entry->colorMatrix1);
        writeRows(sensor.colorMatrix2, entry->colorMatrix2);
    } else if (table.fallbackPair) {
        writeRows(sensor.colorMatrix1, kFallbackB1);
        writeRows(sensor.colorMatrix2, kFallbackB2);
    } else {
        writeRows(sensor.colorMatrix1, kFallbackA);
        // Has to follow the writeRows call, since it takes the finished first matrix for the
        // second slot.
        sensor.colorMatrix2 = sensor.colorMatrix1;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
