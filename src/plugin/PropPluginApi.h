/*
 * The props plug-in's interface: a shared library "plugin/tools/PropDll.so" under the
 * program's folder that exports one C function, cpq_prop_entry. The host asks it for the
 * version it speaks and receives a table of functions, or NULL when the library does not
 * speak that version.
 *
 * Rules of every call:
 *  - Every function returns a status: CPQ_PROP_OK, or a negative number for a failure
 *    (the host treats it as the call having gone wrong; outputs are then not read).
 *  - Texts are UTF-8. An input text is NUL-terminated and only valid during the call.
 *    An output text goes into a buffer the host owns, of the capacity the host states,
 *    including room for the NUL; a text that does not fit is cut at the buffer and the host
 *    terminates it itself.
 *  - The plug-in writes only its output arguments, and only within the stated sizes; it
 *    keeps no pointer the host passed after the call returns.
 *  - Flags are 0 (false) or 1 (true); an output flag counts as true when it is not 0.
 *  - A message block is 272 bytes.
 *  - Pictures are handed over as encoded image bytes (PNG, GIF or JPEG).
 *  - All calls come from one thread, the host's user-interface thread.
 */
#ifndef CPQ_PROP_PLUGIN_API_H
#define CPQ_PROP_PLUGIN_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CPQ_PROP_API_VERSION 1u
#define CPQ_PROP_ENTRY_NAME "cpq_prop_entry"

#define CPQ_PROP_OK 0
#define CPQ_PROP_FAILED (-1)

#define CPQ_PROP_BLOCK_SIZE 272
#define CPQ_PROP_BOX_PICTURES 15 /* box pictures: three groups of five */
#define CPQ_PROP_PLAYERS 4       /* player index 0 is the local player */
#define CPQ_PROP_STYLE_SIZE 5
#define CPQ_PROP_USER_NAME_CAPACITY 256 /* bytes of Initdll's userName buffer, the NUL included */

/* An output picture: the host's buffer and its capacity; the plug-in sets `length` to the
 * number of bytes it wrote (0 for none). */
typedef struct CpqPropPicture {
    uint8_t* data;
    int32_t capacity;
    int32_t length;
} CpqPropPicture;

/* The treasure-box outputs, positions and sizes in pixels of the table picture. */
typedef struct CpqPropBaoInfo {
    int32_t boxCount;                         /* box pictures in use, at most 15 */
    int32_t boxPos[CPQ_PROP_BOX_PICTURES][2]; /* left, top of box picture j */
    int32_t centre[2];                        /* where boxes open: x, y */
    int32_t target[CPQ_PROP_PLAYERS][2];      /* where player s's opened box goes: left, top */
    int32_t labelAnchor[2];                   /* the label's horizontal centre and top */
    int16_t animTiming[2];                    /* result animation: interval in ms, steps */
    CpqPropPicture closedPicture;
    int32_t closedSize[2];                    /* width, height */
    CpqPropPicture openPicture;
    int32_t openSize[2];
} CpqPropBaoInfo;

/* One queued item. The host fills `text` with its current text before the call; the
 * plug-in overwrites what the item carries. */
typedef struct CpqPropSendItem {
    char* text;                            /* capacity textCapacity */
    int32_t textCapacity;
    uint8_t block[CPQ_PROP_BLOCK_SIZE];    /* kind 2 */
    int32_t blockLength;                   /* the length of the block meant; valid only at 272 */
    int16_t kind;                          /* set to -1 by the host before the call */
    int32_t rect[4];                       /* kind 1: width, height, left, top */
    int32_t rectCount;                     /* entries meant; valid only at 4 */
    int32_t style[CPQ_PROP_STYLE_SIZE];    /* interval ms, steps, font points, colour 0x00BBGGRR, alignment */
} CpqPropSendItem;

/* The hand's results. Every text buffer has the capacity textCapacity. */
typedef struct CpqPropScoreInfo {
    char* lines[CPQ_PROP_PLAYERS];         /* score-sheet lines per player, parts separated by '|' */
    double gold[CPQ_PROP_PLAYERS];         /* gold the props brought per player */
    char* baoText[2][CPQ_PROP_PLAYERS];    /* [0][s] name shown, [1][s] result lines separated by '|' */
    int32_t textCapacity;
} CpqPropScoreInfo;

typedef struct CpqPropApi {
    uint32_t version; /* CPQ_PROP_API_VERSION */
    uint32_t size;    /* sizeof(CpqPropApi) as the plug-in was built */

    void* (*create)(void);      /* the plug-in object, NULL when it cannot be made */
    void (*release)(void* obj);

    /* Initialises the plug-in for a table. layoutMode 1 full-size, 2 scaled-down screen;
     * window is the main window's X11 id (0 without one). *accepted 0 = no props.
     * userName is in and out: it holds the user's name and the plug-in may write another
     * name there, within CPQ_PROP_USER_NAME_CAPACITY bytes; the host goes on with what the
     * buffer holds after the call (the signed VIP link, later calls). */
    int32_t (*Initdll)(void* obj, char* userName, char* userCode, int32_t userCodeCapacity,
                       const char* kind, uint64_t window, const char* key, int16_t layoutMode,
                       int16_t param, int32_t* accepted);
    /* *available 1 when treasure boxes are offered. */
    int32_t (*GetBaoInfo)(void* obj, CpqPropBaoInfo* info, int32_t* available);
    int32_t (*CheckSendBuff)(void* obj, int32_t* count);
    int32_t (*GetSendBuff)(void* obj, CpqPropSendItem* item);
    /* *ready 1 when the hand's results are filled. */
    int32_t (*GetScoreInfo)(void* obj, CpqPropScoreInfo* info, int32_t* ready);
    /* *accepted 0: the host shuts the plug-in down and turns props off. */
    int32_t (*SetUserinfo)(void* obj, const char* userName, const char* playerName, int16_t seat,
                           int16_t position, int16_t isVip, uint8_t sex, const char* detailText,
                           const char* avatar, int32_t* accepted);

    int32_t (*Rec_MSG)(void* obj, const uint8_t block[CPQ_PROP_BLOCK_SIZE]);
    /* kind 1: flag = game sound on; kind 2: flag and position; kind 3: flag = link up. */
    int32_t (*rec_state)(void* obj, int16_t kind, int16_t flag, int16_t position);
    int32_t (*ClearUser)(void* obj, int16_t position);
    int32_t (*InitShowEnd)(void* obj);
    int32_t (*InitShowNext)(void* obj, int16_t flag);
    int32_t (*ShowGif)(void* obj, int16_t which, int16_t on);
    /* The plug-in may change the key code. */
    int32_t (*SetKeyDown)(void* obj, int16_t* keyCode);
    int32_t (*setbankstate)(void* obj, int16_t state);
    int32_t (*FixBuffPos)(void* obj);
    int32_t (*UpdataMyProp)(void* obj, int16_t flag);
    /* code 1 at program end, 0 when props are shut down for the table. */
    int32_t (*InitExit)(void* obj, int16_t code);
    int32_t (*Ainit)(void* obj, const char* file);
} CpqPropApi;

/* The one exported function: the table for `version`, or NULL. */
typedef const CpqPropApi* (*CpqPropEntryFn)(uint32_t version);

#ifdef __cplusplus
}
#endif

#endif
