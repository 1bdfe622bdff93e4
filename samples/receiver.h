/*
 * receiver.h - Kestravin's record template for a DVB-S receiver channel database.
 *
 * Each marker comment stands directly before the opening brace of the structure whose
 * layout it gives. Fields are packed bit after bit from bit 0 of the first 32-bit
 * little-endian word, with no padding of their own: every Number stays inside one word
 * because the padding fields below fill each word up.
 *
 * Annotations (/ *# ... @* /) name the field as the editor knows it, give its column
 * position (pos), hide it from the service list (masked) or make it text (type:string,
 * UTF-16 units stored high byte first).
 *
 * Copyright (C) 2026 The Kestravin developers. GPL-3.0-or-later.
 */
#ifndef KESTRAVIN_RECEIVER_H
#define KESTRAVIN_RECEIVER_H

typedef unsigned int UINT32;
typedef unsigned short UINT16;
typedef unsigned char UINT8;

/* Transponder: 3 words, 12 bytes. */
typedef struct /*#tp_node@*/
{
    UINT32 sat_id:16      /*#pos:1|masked:1@*/;   // owning satellite
    UINT32 tp_id:16       /*#name:Transponder|pos:2|masked:1@*/;
    UINT32 frq:16         /*#pos:3@*/;            // downlink frequency, MHz
    UINT32 sym:16         /*#pos:5@*/;            // symbol rate, kS/s
    UINT32 pol:1          /*#pos:4@*/;            // 0 horizontal, 1 vertical
    UINT32 fec:4          /*#name:FEC|pos:6|masked:1@*/;
    UINT32 tp_spare:27;
} TP_NODE;

/* Satellite: 12 words, 48 bytes. */
typedef struct /*#sat_node@*/
{
    UINT16 satname[18]    /*#type:string|pos:2@*/; // 17 characters and the final zero
    UINT32 sat_id:16      /*#pos:1|masked:1@*/;
    UINT32 lnb_low:16     /*#pos:4@*/;            // first LO frequency, MHz
    UINT32 lnb_high:16    /*#pos:5@*/;            // second LO frequency, MHz
    UINT32 sat_orbit:12   /*#pos:7@*/;            // tenths of a degree, West as 3600 - x
    UINT32 DiSEqC_type:3  /*#pos:8@*/;
    UINT32 k22:1          /*#pos:10@*/;
    UINT32 lnb_type:6     /*#pos:3@*/;            // 0 standard, 16 user, 32 universal
    UINT32 DiSEqC_port:4  /*#pos:9@*/;
    UINT32 v12:1          /*#pos:11@*/;
    UINT32 toneburst:2    /*#pos:12@*/;
    UINT32 position:8     /*#pos:6@*/;            // motor position 0..59
    UINT32 sat_spare:11;
} SAT_NODE;

/* Service: 14 words, 56 bytes. */
typedef struct /*#prog_node@*/
{
    UINT16 service_name[18] /*#name:Service Name|type:string|pos:1@*/;  // 17 and the zero
    UINT32 service_id:16  /*#name:Service ID|pos:3@*/;
    UINT32 tp_id:16       /*#name:Transponder|pos:11@*/;
    UINT32 video_pid:13   /*#name:Video Pid|pos:4@*/;
    UINT32 audio_pid1:13  /*#name:Audio Pid1|pos:5@*/;
    UINT32 tv:1           /*#name:Service Type|type:bool|pos:2@*/;  // 1 TV, 0 radio
    UINT32 scramble:1     /*#name:Scramble|type:bool|pos:10@*/;
    UINT32 factory:1      /*#name:Factory|type:bool|pos:12@*/;
    UINT32 audio_count:2  /*#pos:14|masked:1@*/;  // valid audio PIDs, 0..3
    UINT32 spare1:1;
    UINT32 audio_pid2:13  /*#name:Audio Pid2|pos:6@*/;
    UINT32 audio_pid3:13  /*#name:Audio Pid3|pos:7@*/;
    UINT32 spare2:6;
    UINT32 pcr_pid:13     /*#name:PCR Pid|pos:8@*/;
    UINT32 spare3:3;
    UINT32 fav:8          /*#name:Favorite Groups|pos:9@*/;  // bit k: group k + 1
    UINT32 parental:8     /*#name:Parental Lock|masked:1@*/;
    UINT32 sat_id:16      /*#pos:13|masked:1@*/;
    UINT32 spare4:16;
} PROG_NODE;

/*
 * Service inside a default database: 12 words, 48 bytes, no links of its own (the tree
 * around it gives the satellite and transponder). Every name here is also a service field.
 */
typedef struct /*#def_prog_node@*/
{
    UINT16 service_name[18] /*#name:Service Name|type:string@*/;
    UINT32 service_id:16  /*#name:Service ID@*/;
    UINT32 video_pid:13   /*#name:Video Pid@*/;
    UINT32 tv:1           /*#name:Service Type@*/;
    UINT32 scramble:1     /*#name:Scramble@*/;
    UINT32 factory:1      /*#name:Factory@*/;
    UINT32 audio_pid1:13  /*#name:Audio Pid1@*/;
    UINT32 audio_pid2:13  /*#name:Audio Pid2@*/;
    UINT32 audio_count:2;
    UINT32 spare1:4;
    UINT32 audio_pid3:13  /*#name:Audio Pid3@*/;
    UINT32 pcr_pid:13     /*#name:PCR Pid@*/;
    UINT32 spare2:6;
} DEF_PROG_NODE;

#endif
