// Calls through raw stack words, in i386 assembly in a naked function: the
// probe must own every push and pop between the two readings of ESP, and the
// compiler still writes the symbol, its section and its object-format
// directives (ELF on Linux, COFF on Windows).
//
// uint32_t kestrel_host_call_with_stack_check(const void* function,
//     const uint32_t* arguments, int count, int* bytesPopped)   (cdecl)
//
// Pushes arguments[count-1] .. arguments[0], calls `function` with ESP 16-byte
// aligned as GCC-built callees expect, and compares ESP after the return with
// ESP at the call: the difference is what the callee popped. EBP restores the
// stack whatever the callee did to it; EAX is the callee's result.
#include "simhost/StackProbe.h"

extern "C" __attribute__((naked)) uint32_t kestrel_host_call_with_stack_check(const void*, const uint32_t*, int, int*) {
  asm("        pushl   %ebp\n"
      "        movl    %esp, %ebp\n"
      "        pushl   %ebx\n"
      "        pushl   %esi\n"
      "        pushl   %edi\n"
      "        movl    12(%ebp), %esi\n"  // arguments
      "        movl    16(%ebp), %ecx\n"  // count; a negative count pushes nothing
      "        testl   %ecx, %ecx\n"
      "        jge     1f\n"
      "        xorl    %ecx, %ecx\n"
      "1:      leal    0(,%ecx,4), %eax\n"  // align ESP after the pushes
      "        subl    %eax, %esp\n"
      "        andl    $-16, %esp\n"
      "        addl    %eax, %esp\n"
      "        movl    %ecx, %edx\n"
      "2:      testl   %edx, %edx\n"
      "        jz      3f\n"
      "        decl    %edx\n"
      "        pushl   (%esi,%edx,4)\n"
      "        jmp     2b\n"
      "3:      movl    %esp, %edi\n"  // ESP at the call; EDI survives it
      "        call    *8(%ebp)\n"
      "        movl    %esp, %ecx\n"
      "        subl    %edi, %ecx\n"  // bytes popped by the callee
      "        movl    20(%ebp), %edx\n"
      "        testl   %edx, %edx\n"
      "        jz      4f\n"
      "        movl    %ecx, (%edx)\n"
      "4:      leal    -12(%ebp), %esp\n"
      "        popl    %edi\n"
      "        popl    %esi\n"
      "        popl    %ebx\n"
      "        popl    %ebp\n"
      "        ret\n");
}
